/*
 * Builds an OpenGL Display on a window and turns each finished frame into an image in memory. The
 * window comes first, then the Display whose factory makes the driver, then the device on that
 * window.
 */
#include "common/OffscreenDisplay.h"

#include <cstdlib>

#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"

namespace OrvaneTools {

void PinSoftwareRenderer(Overwrite videoDriver, Overwrite rasteriser) {
  // With kNo the last argument is 0, so setenv keeps a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", videoDriver == Overwrite::kYes);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", rasteriser == Overwrite::kYes);
  setenv("GALLIUM_DRIVER", "llvmpipe", rasteriser == Overwrite::kYes);
}

std::unique_ptr<Display> MakeGLDisplay(SGame* game, Platform::Window* window) {
  auto display = std::make_unique<Display>(game, [](Display* owner) -> std::unique_ptr<DisplayDriver> {
    return std::make_unique<DisplayDriverGL>(&owner->settings);
  });
  GLDriverOf(*display).CreateDeviceOnWindow(window, false);
  return display;
}

DisplayDriverGL& GLDriverOf(const Display& display) {
  // The cast is unchecked: it holds only because MakeGLDisplay's factory creates a
  // DisplayDriverGL.
  return static_cast<DisplayDriverGL&>(*display.driver);
}

RgbaImage EndFrame(DisplayDriverGL& driver) {
  driver.EndScene();
  RgbaImage image;
  driver.ReadBackBuffer(image.pixels, &image.width, &image.height);
  return image;
}

// Members initialise in declaration order, and each initialiser here uses the one before.
OffscreenDisplay::OffscreenDisplay(const char* title, int32_t width, int32_t height)
    : window_(std::make_unique<Platform::Window>(title, width, height, Platform::Window::kWindowed)),
      display_(MakeGLDisplay(nullptr, window_.get())),
      driver_(&GLDriverOf(*display_)) {}

// Defaulted here because unique_ptr needs the complete Window and Display types to delete them.
OffscreenDisplay::~OffscreenDisplay() = default;

}  // namespace OrvaneTools
