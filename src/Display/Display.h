#pragma once

#include <cstdint>
#include <memory>

#include "Display/Driver/DisplayDriver.h"
#include "Display/ViewCamera.h"
#include "Display/ViewClip.h"
#include "Display/ViewDrawList.h"
#include "Display/ViewOcclusion.h"
#include "Display/ViewTextureRef.h"

class MainWindow;
class SDungeonView;
class SGame;
class SMediaObject;
struct SColourRanges;
struct SRawBitmap;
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

  // Creates the device on the window and fits the logical screen into it with one scale, centred on
  // the other axis. A device must not exist yet.
  void AttachWindow(MainWindow* window, int32_t logicalWidth, int32_t logicalHeight);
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
  // The picture's (0, 0, sw, sh) texels stretched over w x h logical units.
  void DrawImageScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh, int32_t w,
                       int32_t h, bool colourised = false);
  void DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy, int32_t sw,
                       int32_t sh, bool colourised);
  void DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                         bool colourised);
  void DrawBitmapRegionKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                             int32_t bh, uint8_t format, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                             bool colourised);
  void DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                               int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh);

  // Colour ranges of a texture unit of the driver's colourisation block.
  void SetColourRanges(const SColourRanges& ranges, int32_t unit);
  void ClearColourRanges(int32_t unit);

  // The first-person view: one frame from the dungeon view state.
  void RenderDungeonView();
  void SetUpViewDepths();
  void SetUpCamera();
  void VisitViewCells(const float p0[2], const float p1[2], const float p2[2]);
  void BuildCell(int32_t column, int32_t row);
  void TestOcclusion();
  void DrawHands();

  // Clipping and projection for the cell builders.
  void CellToCamera(int32_t cellX, int32_t cellY, float out[2]) const {
    ViewClip::CellToCamera(camera, cellX, cellY, out);
  }
  void CellPointToCamera(int32_t cellX, int32_t cellY, const ViewPoint& local, ViewPoint& out) const {
    ViewClip::CellPointToCamera(camera, cellX, cellY, local, out);
  }
  int32_t ClipQuad() { return clip.ClipQuad(camera); }
  int32_t ClipPolygonUV(int32_t count) { return clip.ClipPolygonUV(camera, count); }
  int32_t ClipQuadUVLit() { return clip.ClipQuadUVLit(camera); }

  // The draw list.
  ViewPolygon& AppendViewPolygon() { return drawList.AppendPolygon(); }
  void CommitPolygon(int32_t count, int8_t drawMode, uint16_t light, int8_t sortClass, int32_t tie) {
    drawList.CommitPolygon(clip, camera, count, drawMode, light, sortClass, tie);
  }
  void CommitLitPolygon(int32_t count, uint16_t light, int32_t tie) {
    drawList.CommitLitPolygon(clip, camera, count, light, tie);
  }
  void GetViewImageSize(ViewTextureRef& ref, uint16_t image) const;
  void GetViewImageSizes(ViewTextureRef& ref, uint16_t image, float& sourceWidth, float& sourceHeight) const;
  void MakeTextureRef(ViewTextureRef& ref, uint16_t image, uint16_t variant, int32_t unit, bool transposed);
  void MakeMaskRef(ViewMaskRef& ref, uint16_t image) const;
  void MakeRawTextureRef(ViewTextureRef& ref, const SRawBitmap* picture) const;
  void SubmitViewPolygons();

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

  // The first-person view's constants and camera values, its clipper, draw list and occlusion test.
  ViewCamera camera;
  ViewClip clip;
  ViewDrawList drawList;
  ViewOcclusion occlusion;

 private:
  // One polygon of the sorted list through the driver; false when a texture of it is missing.
  bool SubmitPolygon(const ViewPolygon& polygon);
  void FillFanVertices(const ViewPolygon& polygon, uint16_t colour, bool coloured, bool flat);
  TextureHandle TextureOf(const ViewTextureRef& ref, bool keyed, bool transposed);
  TextureHandle MaskOf(const ViewMaskRef& ref);
};
