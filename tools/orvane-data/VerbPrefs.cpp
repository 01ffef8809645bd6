// orvane-data prefs FILE: the preferences a config.ini gives, one key=value a line.
#include <cstdio>
#include <string>
#include <vector>

#include "Core/Preferences.h"
#include "Daxo/OS/Path.h"
#include "Verb.h"

namespace {

int RunPrefs(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data prefs FILE\n");
    return 2;
  }
  if (Daxo::Path(args[0]).GetStatus().kind != Daxo::FileStatus::kFound) {
    std::fprintf(stderr, "orvane-data prefs: cannot open \"%s\"\n", args[0].c_str());
    return 1;
  }
  // As the game reads it: anything but a regular file (/dev/null, a FIFO) gives the defaults.
  Preferences preferences;
  preferences.LoadFromFile(args[0]);
  std::fputs(preferences.ToIniText().c_str(), stdout);
  return 0;
}

OrvaneData::RegisterVerb prefsVerb({"prefs", "FILE",
                                    "prints the effective preferences of a config.ini, one key=value a line",
                                    &RunPrefs});

}  // namespace
