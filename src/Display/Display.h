#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Display/Driver/DisplayDriver.h"
#include "Display/RainDrop.h"
#include "Display/ViewCamera.h"
#include "Display/ViewClip.h"
#include "Display/ViewDrawList.h"
#include "Display/ViewOcclusion.h"
#include "Display/ViewTextureRef.h"

class SDungeonView;
class SFontFace;
class SGame;
struct ViewItemPile;
struct ViewObject;
struct ViewSpriteRect;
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
// closes frames.
class Display {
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
  void UpdateViewRect();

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
  // An outline inside the rectangle; the corners belong to the top and bottom bars.
  void DrawRectOutline(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness,
                       uint16_t rgb565);

  // 2D primitives in logical coordinates; source rectangles are texels. A raw bitmap comes as its
  // pixels, palette, width, height and format.
  void FillRect(uint32_t argb, int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRect565(uint16_t rgb565, int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRectAbgr(uint32_t abgr, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawImageRegion(int32_t x, int32_t y, const Daxo::Image* image, int32_t sx, int32_t sy, int32_t sw,
                       int32_t sh, bool colourised);
  void DrawImage(int32_t x, int32_t y, const Daxo::Image* image, bool colourised);
  void DrawImagePart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     const Daxo::Image* image);
  void DrawImageScaled(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh, int32_t width,
                       int32_t height, bool colourised = false);
  void DrawImageMirrored(int32_t x, int32_t y, const Daxo::Image* image, int32_t sw, int32_t sh,
                         bool colourised);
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
                             bool colourised);
  void DrawBitmapKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                       int32_t bh, uint8_t format);
  void DrawBitmapScaled(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                        int32_t bh, uint8_t format, int32_t sw, int32_t sh, int32_t width, int32_t height,
                        bool colourised);
  void DrawBitmapScaledKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette, int32_t bw,
                             int32_t bh, uint8_t format, int32_t sw, int32_t sh, int32_t width,
                             int32_t height);
  void DrawBitmapMirroredKeyed(int32_t x, int32_t y, const uint8_t* pixels, const uint16_t* palette,
                               int32_t bw, int32_t bh, uint8_t format, int32_t sw, int32_t sh);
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
  void DrawRain(bool backPass);
  void SpawnRainDrop(RainDrop& drop);
  void RespawnRainDrop(RainDrop& drop);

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
  // The cell builders: each appends one family of a visited cell's polygons to the draw list.
  // (dx, dy) is the cell's offset from the camera's cell; anchors are cell-local (x, height, z).
  int32_t GetCellKind2Mask(int32_t cellIndex) const;
  void BuildOutsideCell(int32_t column, int32_t row);
  void BuildFloor(int32_t column, int32_t row);
  void BuildCeiling(int32_t column, int32_t row);
  bool IsSunkenCell(int32_t cellIndex) const;
  void SetPitWallNorth(int32_t dx, int32_t dy, int32_t band);
  void SetPitWallWest(int32_t dx, int32_t dy, int32_t band);
  void SetPitWallSouth(int32_t dx, int32_t dy, int32_t band);
  void SetPitWallEast(int32_t dx, int32_t dy, int32_t band);
  void SetUnitTexCoords();
  void SetPitWallFactors(int32_t band);
  void BuildWallBlock(int32_t column, int32_t row);
  void SetWallFaceNorth(float bottom, float top, int32_t dx, int32_t dy);
  void SetWallFaceWest(float bottom, float top, int32_t dx, int32_t dy);
  void SetWallFaceSouth(float bottom, float top, int32_t dx, int32_t dy);
  void SetWallFaceEast(float bottom, float top, int32_t dx, int32_t dy);
  void BuildTerrainModel(int32_t column, int32_t row);
  void BuildCentreObject(int32_t column, int32_t row);
  void BuildUpperObject(int32_t column, int32_t row);
  bool EmitAnchoredSprite(int32_t tie, int32_t dx, int32_t dy, const ViewPoint& anchor, float k, bool hang,
                          bool noSplit, uint16_t image, uint16_t variant, uint16_t light,
                          ViewSpriteRect& placed);
  void EmitAttachedSprite(int32_t tie, float offsetX, float offsetY, float spriteScale, float depth,
                          uint16_t image, uint16_t variant, uint16_t light, float parentLeft,
                          float parentTop);
  void EmitAttachedSpriteSource(int32_t tie, float offsetX, float offsetY, float depth, uint16_t image,
                                uint16_t variant, uint16_t light, const ViewTextureRef& parentSize,
                                const ViewSpriteRect& parent, float parentSourceWidth,
                                float parentSourceHeight);
  void EmitFloorSprite(int32_t dx, int32_t dy, const ViewPoint& anchor, uint16_t image, uint16_t variant,
                       bool mirrored, int32_t cellIndex);
  void BuildStandingObject(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildCornerSprites(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildDecorationGroup(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildPlacedObject(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildSpriteSet(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildDoorPanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object, int32_t column,
                      int32_t row);
  void BuildDoorPanelSource(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                            int32_t column, int32_t row);
  void BuildWallPanels(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object, int32_t column,
                       int32_t row);
  void BuildWallPanelsSource(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object,
                             int32_t column, int32_t row);
  void BuildBridgePanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildCrossPanel(int32_t dx, int32_t dy, int32_t cellIndex, const ViewObject& object);
  void BuildSideDecorations(int32_t column, int32_t row, int32_t storey);
  void BuildShelfItems(int32_t dx, int32_t dy, const ViewItemPile& pile, const ViewPoint& anchor,
                       int32_t cellIndex);
  void BuildMonsters(int32_t column, int32_t row);
  void BuildItemPile(int32_t column, int32_t row);
  void BuildOccupant(int32_t column, int32_t row, int32_t slot);
  // The sprite scale factor of an image's name (1 when it has none) and whether a decoration of that
  // name hangs from the ceiling.
  float GetSpriteScaleFactor(uint16_t image) const;
  bool IsHangingDecoration(uint16_t image) const;

  void GetViewImageSize(ViewTextureRef& ref, uint16_t image) const;
  void GetViewImageSizes(ViewTextureRef& ref, uint16_t image, float& sourceWidth, float& sourceHeight) const;
  void MakeTextureRef(ViewTextureRef& ref, uint16_t image, uint16_t variant, int32_t unit, bool transposed);
  void MakeMaskRef(ViewMaskRef& ref, uint16_t image) const;
  void MakeRawTextureRef(ViewTextureRef& ref, const SRawBitmap* picture) const;
  void SubmitViewPolygons();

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
  // Logical position and size to window pixels, and one quad through the driver.
  void Quad(TextureHandle texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx,
            int32_t sy, int32_t sw, int32_t sh, uint32_t colour, bool colourised, bool mirrored);
  // The random length and speed of a new drop.
  void RandomRainDrop(RainDrop& drop);
};
