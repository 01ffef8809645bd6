#pragma once

#include <cstdint>
#include <memory>

#include "common/RgbaImage.h"

class Display;
class DisplayDriverGL;
class SGame;

namespace Platform {
class Window;
}

namespace OrvaneTools {

// Whether a pin replaces a value the environment already holds.
enum class Overwrite { kNo, kYes };

// Pins the process to SDL's offscreen video driver and Mesa's llvmpipe rasteriser, so that frames come
// out the same on every machine, with no display. Call it before the first window opens.
void PinSoftwareRenderer(Overwrite videoDriver, Overwrite rasteriser);

// A Display of the game (null: none) drawing through the OpenGL driver, its device made on the window.
std::unique_ptr<Display> MakeGLDisplay(SGame* game, Platform::Window* window);

// The OpenGL driver of a Display made by MakeGLDisplay.
DisplayDriverGL& GLDriverOf(const Display& display);

// Ends the scene and reads the back buffer back.
RgbaImage EndFrame(DisplayDriverGL& driver);

// An offscreen window of width x height with a Display of no game drawing on it through the OpenGL
// driver.
class OffscreenDisplay {
 public:
  OffscreenDisplay(const char* title, int32_t width, int32_t height);
  ~OffscreenDisplay();
  OffscreenDisplay(const OffscreenDisplay&) = delete;
  OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;

  Platform::Window& window() const { return *window_; }
  Display& display() const { return *display_; }
  DisplayDriverGL& driver() const { return *driver_; }

 private:
  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<Display> display_;  // declared after the window, so it goes first
  DisplayDriverGL* driver_ = nullptr;
};

}  // namespace OrvaneTools
