#pragma once

#include <memory>

#include "Main/GameSetup.h"

class MainWindow;
class StatsAndAchievements;

// The program: brings the process up in its fixed order, runs the event and frame loop until the quit
// request, and takes the process down again. It reads no command line and no environment of its own.
class ProgramEntry {
 public:
  // The whole run, from the program's own folders. Returns 0; failures end in a fatal report.
  static int Run();
  // Runs `body` and turns std::bad_alloc and other standard exceptions into fatal reports.
  static int Guarded(int (*body)());

  ProgramEntry();
  ~ProgramEntry();
  ProgramEntry(const ProgramEntry&) = delete;
  ProgramEntry& operator=(const ProgramEntry&) = delete;

  // Steam, the resource factories and locations, the font builder's code points, then the main window
  // with the game.
  void StartUp(const GameSetup::Folders& folders);
  // Until the quit request: while the window is active or the game runs, Steam's callbacks, the
  // pending events and one frame per pass; otherwise waits for the next event.
  void RunLoop();
  // The window and the game (which save), a last store of the stats, then Steam and its stats.
  void Shutdown();

  std::unique_ptr<StatsAndAchievements> stats;
  std::unique_ptr<MainWindow> mainWindow;
};
