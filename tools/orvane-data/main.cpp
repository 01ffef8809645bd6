// orvane-data: builds the sample data and inspects game data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Daxo/Memory/FatalError.h"
#include "Platform/ErrorBox.h"
#include "Verb.h"

namespace OrvaneData {

namespace {
// Built on first use, so that Add works even when called from another file's static initialiser.
std::vector<Verb>& Registry() {
  static std::vector<Verb> verbs;
  return verbs;
}
}  // namespace

void VerbRegistry::Add(const Verb& verb) {
  Registry().push_back(verb);
}
const std::vector<Verb>& VerbRegistry::All() {
  return Registry();
}

}  // namespace OrvaneData

static void PrintHelp() {
  // A copy, so sorting for the help leaves the registry in its order of registration.
  std::vector<OrvaneData::Verb> verbs = OrvaneData::VerbRegistry::All();
  std::sort(verbs.begin(), verbs.end(), [](const OrvaneData::Verb& a, const OrvaneData::Verb& b) {
    return std::strcmp(a.name, b.name) < 0;
  });
  std::printf("usage: orvane-data VERB ARGS...\n\nverbs:\n");
  for (const auto& verb : verbs) std::printf("  %s %s\n      %s\n", verb.name, verb.usage, verb.summary);
}

int main(int argc, char** argv) {
  Platform::ErrorBox::Register();
  // The count is tested first, since argv[1] is no string without arguments. Asking for help exits
  // with 0, giving no verb with 2.
  if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return argc < 2 ? 2 : 0;
  }
  // The verb gets only what follows its own name: "orvane-data VERB a b" passes "a" and "b".
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& verb : OrvaneData::VerbRegistry::All()) {
    if (std::strcmp(verb.name, argv[1]) == 0) return verb.run(args);
  }
  std::fprintf(stderr, "orvane-data: unknown verb \"%s\"\n", argv[1]);
  PrintHelp();
  return 2;
}
