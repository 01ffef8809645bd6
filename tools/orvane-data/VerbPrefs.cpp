// orvane-data prefs FILE: the preferences a config.ini gives, one key=value a line.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Preferences.h"
#include "Daxo/OS/FileHandle.h"
#include "Verb.h"

namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data prefs FILE\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!Daxo::FileHandle::ReadWholeFile(args[0], bytes)) {
    std::fprintf(stderr, "orvane-data prefs: cannot open \"%s\"\n", args[0].c_str());
    return 1;
  }
  Preferences preferences;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  preferences.LoadFromStream(in);
  std::fputs(preferences.ToIniText().c_str(), stdout);
  return 0;
}

OrvaneData::RegisterVerb reg({"prefs", "FILE",
                              "prints the effective preferences of a config.ini, one key=value a line",
                              &Run});

}  // namespace
