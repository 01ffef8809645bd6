#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Display/Driver/DisplayDriver.h"
#include "Display/RainDrop.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"

class SDungeonView;
class SFontFace;
class SGame;
class SMediaObject;
class SMediaVariant;
struct SColourRanges;
struct SFontDrawState;
struct SRawBitmap;
namespace Daxo {
class Image;
}
namespace Platform {
class Window;
}

// The renderer front end: owns the driver, maps the logical screen into the window and opens and
// closes frames. It hosts the first-person view renderer it owns.
class Display final : public ViewHost {
 public:
  // Makes the driver bound to this Display; null means the platform's own driver.
  using DriverFactory = std::unique_ptr<DisplayDriver> (*)(Display* display);

  explicit Display(SGame* game, DriverFactory factory = nullptr);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Creates the device on the window, picks the near depths of the screen layout and letterboxes
  // the logical screen into the client area. A device must not exist yet.
  void AttachWindow(Platform::Window* window, int32_t logicalWidth, int32_t logicalHeight);
  // The letterbox of a logical screen in a client area: the smaller scale, centred on the other axis.
  void ComputeLetterbox(int32_t clientWidth, int32_t clientHeight, int32_t logicalWidth,
                        int32_t logicalHeight);
  // Closes an open frame without presenting it and releases the device; nothing without a device.
  void ReleaseDevice();
  // True when a device exists, no frame is open and the driver's scene begins.
  bool BeginFrame();
  // Ends the scene and presents when a frame is open.
  void EndFrame();
  // Recomputes viewRect from the dungeon view's rectangle.
  void UpdateViewRect() override;

  // Pictures of the media store in logical coordinates: the engine image when there is one, the raw
  // bitmap otherwise. A null picture is fatal.
  void Draw(const SMediaObject* picture, int32_t x, int32_t y);
  void DrawKeyed(const SMediaObject* picture, int32_t x, int32_t y);
  void DrawColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x, int32_t y);
  void DrawScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawScaledColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x, int32_t y,
                            int32_t width, int32_t height);
  void DrawMirroredScaled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawRegion(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                  int32_t sh);
  void DrawRegionKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                       int32_t sh);
  // The part (sx, sy, sw, sh) stretched to width x height at x, y, colour-keyed.
  void DrawRegionScaledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t sx, int32_t sy,
                             int32_t sw, int32_t sh, int32_t width, int32_t height);
  void DrawRegionColourised(const SMediaObject* picture, const SMediaVariant* variant, int32_t x, int32_t y,
                            int32_t sx, int32_t sy, int32_t sw, int32_t sh);
  void DrawTiled(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawTiledKeyed(const SMediaObject* picture, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawTranslucent(const SMediaObject* picture, int32_t x, int32_t y, int32_t sw, int32_t sh);
  // The picture rotated about its centre (cx, cy) by a 16.16 angle in degrees, colour-keyed.
  void DrawRotated(const SMediaObject* picture, int32_t cx, int32_t cy, int32_t angle);
  // An outline inside the rectangle; the corners belong to the top and bottom bars.
  void DrawRectOutline(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
                       uint16_t rgb565);

  // 2D primitives in logical coordinates; source rectangles are texels. A raw bitmap comes as its
  // pixels, palette, width, height and format.
  void FillRect(uint32_t argb, int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRect565(uint16_t rgb565, int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRectAbgr(uint32_t abgr, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy, int32_t sw,
                       int32_t sh, bool colourised) override;
  void DrawImage(int32_t x, int32_t y, const Daxo::Image* image, bool colourised);
  void DrawImagePart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     const Daxo::Image* image);
  void DrawImageScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh, int32_t width,
                       int32_t height, bool colourised = false);
  void DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                         bool colourised) override;
  void DrawImageMirroredScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                               int32_t width, int32_t height);
  void DrawImageTranslucent(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh);
  void DrawImageRotated(int32_t x, int32_t y, const Daxo::Image* image, int32_t angle);
  void DrawImageTiled(int32_t x, int32_t y, const Daxo::Image* image, int32_t width, int32_t height,
                      int32_t offsetX, int32_t offsetY);
  void DrawBitmapRegion(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                        int32_t bh, uint8_t format, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                        bool colourised);
  void DrawBitmapRegionKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                             int32_t bh, uint8_t format, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                             bool colourised) override;
  void DrawBitmapKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                       int32_t bh, uint8_t format);
  void DrawBitmapScaled(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                        int32_t bh, uint8_t format, int32_t sw, int32_t sh, int32_t width, int32_t height,
                        bool colourised);
  void DrawBitmapScaledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                             int32_t bh, uint8_t format, int32_t sw, int32_t sh, int32_t width,
                             int32_t height);
  void DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                               int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh) override;
  void DrawBitmapMirroredScaledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                                     int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh,
                                     int32_t width, int32_t height);
  void DrawBitmapTranslucent(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                             int32_t bh, uint8_t format, int32_t sw, int32_t sh);
  void DrawBitmapRotated(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                         int32_t bh, uint8_t format, int32_t angle);
  void DrawBitmapTiled(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                       int32_t bh, uint8_t format, int32_t width, int32_t height);
  void DrawBitmapTiledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                            int32_t bh, uint8_t format, int32_t width, int32_t height);
  void DrawRgb565Region(const uint16_t* pixels, int32_t pw, int32_t ph, int32_t x, int32_t y, int32_t sx,
                        int32_t sy, int32_t sw, int32_t sh);
  void DrawRgb565Scaled(const uint16_t* pixels, int32_t pw, int32_t ph, int32_t x, int32_t y, int32_t sw,
                        int32_t sh, int32_t width, int32_t height);
  // One prepared line of the game's text drawer; the game's font must have its engine font.
  void DrawTextRecord(const SFontDrawState& state);
  // The same with the glyph face of any text drawer.
  void DrawTextWith(const SFontDrawState& state, const SFontFace& face);

  // The view rectangle of the current frame as a thumbnail of 256 x 144 RGB565 pixels; the border
  // around a picture of another shape gets the fill colour.
  static constexpr int32_t kThumbnailWidth = 256;
  static constexpr int32_t kThumbnailHeight = 144;
  void CaptureView(uint16_t* thumbnail, uint16_t fill);
  // The picture size of a capture of a view of vw x vh pixels.
  static void CaptureSize(int32_t vw, int32_t vh, int32_t* width, int32_t* height);

  // Rain over the view rectangle. Angles are 16.16 degrees, lengths 16.16 view units, speeds 16.16
  // view units per second.
  static constexpr int32_t kRainDrops = 1024;
  void StartRain(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength, int32_t minSpeed,
                 int32_t maxSpeed, uint16_t colour);
  void SetRainIntensity(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength, int32_t minSpeed,
                        int32_t maxSpeed, uint16_t colour);
  void SetRainParameters(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength, int32_t minSpeed,
                         int32_t maxSpeed, uint16_t colour);
  // Elapsed time in 16.16 seconds.
  void UpdateRain(int32_t elapsed);
  // The back pass draws nine tenths of the drops, the front pass the rest.
  void DrawRain(bool backPass) override;
  void SpawnRainDrop(RainDrop& drop);
  void RespawnRainDrop(RainDrop& drop);

  // Colour ranges of a texture unit of the driver's colourisation block.
  void SetColourRanges(const SColourRanges& ranges, int32_t unit) override;
  void ClearColourRanges(int32_t unit) override;

  // The view renderer's host.
  SDungeonView* ViewState() const override { return dungeonView; }
  DisplayDriver* Driver() const override { return driver.get(); }
  const float* ViewRect() const override { return viewRect; }
  bool OcclusionTestIsEnabled() const override;
  bool RainIsDrawn() const override;
  int32_t ViewRadius() const override;

  // The first-person view: one frame from the dungeon view state, drawn by the view renderer.
  void RenderDungeonView() { view.Render(); }
  void DrawHands() { view.DrawHands(); }

  float scale = 1.0f;

  // Rain.
  std::vector<RainDrop> rainDrops;
  int32_t rainTarget = 0;
  int32_t rainCount = 0;
  float rainDirX = 0.0f;
  int32_t rainSideBand = 0;
  float rainMinLength = 1.0f;
  float rainMaxLength = 1.0f;
  float rainMinSpeed = 0.0f;
  float rainMaxSpeed = 0.0f;
  float rainDirY = 1.0f;
  uint16_t rainColour = 0;

  Random random;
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
  DisplaySettings settings;
  // The line being drawn, kept so that its memory is reused.
  std::string textLine;

  // The first-person view: camera, clipper, draw list, occlusion test and the cell builders.
  ViewRenderer view{*this};

 private:
  // Logical position and size to window pixels, and one quad through the driver.
  void Quad(TextureHandle texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx,
            int32_t sy, int32_t sw, int32_t sh, uint32_t colour, bool colourised, bool mirrored);
  // The random length and speed of a new drop.
  void RandomRainDrop(RainDrop& drop);
};
