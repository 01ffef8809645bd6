#pragma once

#include <cstdint>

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
};
