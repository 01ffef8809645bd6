#pragma once

namespace Daxo {

// The box that shows a fatal report to the user: the platform registers it at the program's start,
// as the engine names no platform. Without one the report is only logged and written to stderr.
using FatalBox = void (*)(const char* caption, const char* text);
void SetFatalBox(FatalBox box);

// Runs on the reporting thread just before the box is shown: the platform makes room for the box (a
// game in exclusive full screen leaves it). Without one nothing happens.
using FatalBoxPreparation = void (*)();
void SetFatalBoxPreparation(FatalBoxPreparation prepare);

}  // namespace Daxo
