// orvane-play scripts from outside: every line parses into a step within its limits or the parse
// fails with a message naming the line.
#include <string>

#include "common/PlayScript.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  OrvaneTools::PlayScript script;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!script.Parse(text, "fuzz", &error)) {
    if (error.find("fuzz line ") == std::string::npos) __builtin_trap();
    return;
  }
  for (const OrvaneTools::PlayScript::Step& step : script.steps) {
    if (step.where.compare(0, 10, "fuzz line ") != 0) __builtin_trap();
  }
}
