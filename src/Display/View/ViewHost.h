#pragma once

#include <cstdint>

class DisplayDriver;
class SDungeonView;
struct SColourRanges;
namespace Daxo {
class Image;
}

// What the view renderer asks of the display that owns it: the view state and rectangle, the driver,
// the player's view settings, and the few 2D calls that the hands and the rain are drawn with.
class ViewHost {
 public:
  // Null while no view state is handed in.
  virtual SDungeonView* ViewState() const = 0;
  virtual DisplayDriver* Driver() const = 0;
  // Left, top, width and height in window pixels.
  virtual const float* ViewRect() const = 0;
  virtual void UpdateViewRect() = 0;

  virtual bool OcclusionTestIsEnabled() const = 0;
  virtual bool RainIsDrawn() const = 0;
  virtual int32_t ViewRadius() const = 0;

  virtual void DrawRain(bool backPass) = 0;
  virtual void SetColourRanges(const SColourRanges& ranges, int32_t unit) = 0;
  virtual void ClearColourRanges(int32_t unit) = 0;
  virtual void DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy,
                               int32_t sw, int32_t sh, bool colourised) = 0;
  virtual void DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                                 bool colourised) = 0;
  virtual void DrawBitmapRegionKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                     int32_t bw, int32_t bh, uint8_t format, int32_t sx, int32_t sy,
                                     int32_t sw, int32_t sh, bool colourised) = 0;
  virtual void DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                       int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh) = 0;

 protected:
  ~ViewHost() = default;
};
