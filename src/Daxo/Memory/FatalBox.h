#pragma once

namespace Daxo {

// The box that shows a fatal report to the user: the platform registers it at the program's start,
// as the engine names no platform. Without one the report is only logged and written to stderr.
using FatalBox = void (*)(const char* caption, const char* text);
void SetFatalBox(FatalBox box);
// Shows a message in the same box, for what the user must read when no window of the program is left
// to show it (the program goes on, or ends as it was asked to). Nothing without a registered box.
void ShowBox(const char* caption, const char* text);

// Runs on the reporting thread just before the box is shown: the platform makes room for the box (a
// game in exclusive full screen leaves it). Without one nothing happens.
using FatalBoxPreparation = void (*)();
void SetFatalBoxPreparation(FatalBoxPreparation prepare);

}  // namespace Daxo
