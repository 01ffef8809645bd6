#include "support/FatalHook.h"

#include <cstdlib>

#include "Daxo/Memory/FatalError.h"
#include "common/LeakSuppressions.h"
#include "common/OffscreenDisplay.h"

// Leaks inside the graphics and windowing stack, which the tests do not own.
extern "C" const char* __lsan_default_suppressions() {
  return OrvaneTools::kForeignLeakSuppressions;
}

extern "C" const char* __asan_default_options() {
  return OrvaneTools::kSanitizerOptions;
}

namespace OrvaneTest {

namespace {

void ThrowingHook(const char* message, const char* detail) {
  throw FatalErrorException(message, detail ? detail : "", detail != nullptr);
}

}  // namespace

void SetUpTestProcess() {
  // Same pixels on every machine: Mesa's software rasteriser, no display, no sound card.
  OrvaneTools::PinSoftwareRenderer(OrvaneTools::Overwrite::kNo, OrvaneTools::Overwrite::kYes);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Daxo::SetFatalReportHook(&ThrowingHook);
}

void RemoveFatalHook() {
  Daxo::SetFatalReportHook(nullptr);
}

std::string FatalHead(const std::string& source, int line) {
  return "Orvane v1.9.4: Error in " + source + " at line " + std::to_string(line) + ".";
}

}  // namespace OrvaneTest
