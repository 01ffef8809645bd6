#pragma once

#include <string>
#include <vector>

namespace OrvaneData {

// One verb of orvane-data; each lives in a file of its own and registers itself.
struct Verb {
  const char* name;
  const char* usage;  // the arguments, e.g. "LOCATION ID"
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
};

class VerbRegistry {
 public:
  static void Add(const Verb& verb);
  static const std::vector<Verb>& All();
};

struct RegisterVerb {
  explicit RegisterVerb(const Verb& verb) { VerbRegistry::Add(verb); }
};

}  // namespace OrvaneData
