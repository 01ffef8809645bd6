/*
 * Sorts a script verb's words into files, flags, options and an offset, and loads the files so
 * named. Parse runs first, and its caller then passes an entry of files to ReadScriptFile. Both
 * print their own error, so a caller only has to turn false into an exit code.
 */
#include "ScriptFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace OrvaneData {

bool ReadScriptFile(const char* verb, const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orvane-data %s: cannot read \"%s\"\n", verb, path.c_str());
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Appends to the vectors without clearing them, so each command line needs a fresh object.
bool ScriptArguments::Parse(const std::vector<std::string>& args, const char* usage, size_t fileCount,
                            const std::vector<std::string>& knownFlags,
                            const std::vector<std::string>& knownOptions) {
  auto known = [](const std::vector<std::string>& list, const std::string& arg) {
    return std::find(list.begin(), list.end(), arg) != list.end();
  };
  bool ok = true;
  for (size_t i = 0; i < args.size() && ok; ++i) {
    const std::string& arg = args[i];
    // As the last word, --offset has no value to take and falls through to the refusal below.
    if (arg == "--offset" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      size_t used = 0;
      unsigned long parsed = 0;
      try {
        parsed = std::stoul(value, &used, 10);
      } catch (const std::exception&) {
        used = 0;
      }
      // std::stoul stops at the first character that is no digit and wraps negative numbers, so
      // "12x" fails on the length and "-1" on its sign; 65535 passes, 65536 does not.
      ok = used == value.size() && !value.empty() && value[0] != '-' && parsed <= 0xFFFF;
      offset = uint32_t(parsed);
    } else if (known(knownFlags, arg)) {
      flags.push_back(arg);
    } else if (known(knownOptions, arg) && i + 1 < args.size()) {
      options.emplace_back(arg, args[i + 1]);
      ++i;
    } else if (!arg.empty() && arg[0] != '-') {
      files.push_back(arg);
    } else {
      ok = false;
    }
  }
  if (!ok || files.size() != fileCount) {
    std::fprintf(stderr, "usage: orvane-data %s\n", usage);
    return false;
  }
  return true;
}

bool ScriptArguments::Has(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

}  // namespace OrvaneData
