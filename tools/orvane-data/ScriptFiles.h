#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneData {

// A whole file as bytes; false, with a message on stderr naming the verb, when it cannot be read.
bool ReadScriptFile(const char* verb, const std::string& path, std::string& bytes);

// The arguments of the script verbs: the files, --offset N and what each verb adds (flags that take no
// value, options that take one and may repeat). False, with the usage on stderr, for anything else.
struct ScriptArguments {
  std::vector<std::string> files;
  uint32_t offset = 0;
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> options;

  bool Parse(const std::vector<std::string>& args, const char* usage, size_t fileCount,
             const std::vector<std::string>& knownFlags, const std::vector<std::string>& knownOptions);
  bool Has(const std::string& flag) const;
};

}  // namespace OrvaneData
