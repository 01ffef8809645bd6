#pragma once

#include <cstdint>
#include <string>

#include "Platform/Window/Window.h"

// The program's main window as the game reaches it. The main window implements it and hands itself to
// the game object when it creates it.
class SWindowHost {
 public:
  virtual ~SWindowHost() = default;
  // Re-creates the window and its device for a video mode (0 windowed, 1 borderless, 2 full screen);
  // for mode 2 `desired` becomes the nearest mode the display has. The mode and the sizes used are
  // stored in config.ini.
  virtual void RecreateWindow(int32_t mode, Platform::WindowMode& desired) = 0;
  // A page on the web or one of the program's own files, opened with the desktop's handler, and one of
  // its own folders shown; anything else is refused. False when refused or when the handler cannot
  // start.
  virtual bool ShellOpen(const std::string& pathOrAddress) const = 0;
  virtual bool ShellExplore(const std::string& folder) const = 0;
};
