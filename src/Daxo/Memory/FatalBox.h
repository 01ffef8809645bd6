#pragma once

namespace Daxo {

// The box that shows a fatal report to the user: the platform registers it at the program's start,
// as the engine names no platform. Without one the report is only logged and written to stderr.
using FatalBox = void (*)(const char* caption, const char* text);
void SetFatalBox(FatalBox box);

}  // namespace Daxo
