// config.ini from outside: read it, write it back and read that again.
#include <sstream>
#include <string>

#include "Core/Preferences.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Preferences preferences;
  preferences.LoadFromStream(in);
  std::string text = preferences.ToIniText();
  std::istringstream again(text);
  Preferences reread;
  reread.LoadFromStream(again);
  if (reread.ToIniText() != text) __builtin_trap();
}
