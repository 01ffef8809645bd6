#include "support/FatalHook.h"

#include <cstdlib>

#include "Daxo/Memory/FatalError.h"
#include "common/LeakSuppressions.h"

// Leaks inside the graphics and windowing stack, which the tests do not own.
extern "C" const char* __lsan_default_suppressions() {
  return OrvaneTools::kForeignLeakSuppressions;
}

namespace OrvaneTest {

namespace {

void ThrowingHook(const char* message, const char* detail) {
  throw FatalErrorException(message, detail ? detail : "", detail != nullptr);
}

}  // namespace

void SetUpTestProcess() {
  // Same pixels on every machine: Mesa's software rasteriser, no display, no sound card.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  Daxo::SetFatalReportHook(&ThrowingHook);
}

void RemoveFatalHook() {
  Daxo::SetFatalReportHook(nullptr);
}

std::string FatalHead(const std::string& source, int line) {
  return "Orvane v1.9.4: Error in " + source + " at line " + std::to_string(line) + ".";
}

}  // namespace OrvaneTest
