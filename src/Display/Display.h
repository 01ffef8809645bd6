#pragma once

#include <cstdint>
#include <memory>

#include "Display/Driver/DisplayDriver.h"

class SDungeonView;
class SGame;
class SMediaObject;
namespace Daxo {
class Image;
}

// The renderer front end: owns the driver, maps the logical screen into the window and opens and
// closes frames.
class Display {
 public:
  // Makes the driver bound to this Display; null means the platform's own driver.
  using DriverFactory = std::unique_ptr<DisplayDriver> (*)(Display* display);

  explicit Display(SGame* game, DriverFactory factory = nullptr);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Closes an open frame without presenting it and releases the device; nothing without a device.
  void ReleaseDevice();
  // True when a device exists, no frame is open and the driver's scene begins.
  bool BeginFrame();
  // Ends the scene and presents when a frame is open.
  void EndFrame();
  // Recomputes viewRect from the dungeon view's rectangle.
  void UpdateViewRect();

  // 2D drawing in logical coordinates.
  void FillRect(uint32_t argb, int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRect565(uint16_t rgb565, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawTiled(SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawImageTiled(int32_t x, int32_t y, const Daxo::Image* image, int32_t width, int32_t height,
                      int32_t offsetX, int32_t offsetY);

  float scale = 1.0f;
  SGame* game;
  std::unique_ptr<DisplayDriver> driver;
  bool frameOpen = false;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  SDungeonView* dungeonView = nullptr;
  int32_t logicalWidth = 0;
  int32_t logicalHeight = 0;
  float viewRect[4] = {0.0f, 0.0f, 2.0f, 2.0f};
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  bool sharper2D = false;
};
