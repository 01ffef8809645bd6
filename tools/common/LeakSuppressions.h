#pragma once

namespace OrvaneTools {

// What LeakSanitizer may report of a program that opens a window and does not own: leaks inside the
// graphics and windowing stack. Test programs and tools return it from __lsan_default_suppressions.
inline constexpr const char* kForeignLeakSuppressions =
    "leak:libGL\nleak:libGLX\nleak:libEGL\nleak:libglapi\nleak:libgallium\nleak:swrast_dri\n"
    "leak:llvmpipe\nleak:libLLVM\nleak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libepoxy\n"
    "leak:libdbus\n";

// LeakSanitizer's record of dynamically loaded thread-local blocks goes wrong with the GL driver's
// libraries, and its tracer then crashes at exit; the programs above return this from
// __asan_default_options.
inline constexpr const char* kSanitizerOptions = "intercept_tls_get_addr=0";

}  // namespace OrvaneTools
