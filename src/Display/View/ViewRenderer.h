#pragma once

#include <cstdint>

#include "Display/Driver/DisplayDriver.h"
#include "Display/View/ViewCamera.h"
#include "Display/View/ViewClip.h"
#include "Display/View/ViewDrawList.h"
#include "Display/View/ViewOcclusion.h"
#include "Display/View/ViewTextureRef.h"

struct SRawBitmap;
class ViewHost;
struct ViewItemPile;
struct ViewObject;
struct ViewSpriteRect;

// The first-person view: sets up the camera from the dungeon view state, visits the cells in view and
// builds their polygons into the draw list, sorts and occlusion-tests it, and submits it through the
// display's driver. The display owns it and is its host: the view state, the rectangle and the driver.
class ViewRenderer {
 public:
  explicit ViewRenderer(ViewHost& owner) : host(owner) {}
  ViewRenderer(const ViewRenderer&) = delete;
  ViewRenderer& operator=(const ViewRenderer&) = delete;

  // One frame from the display's dungeon view state into its view rectangle.
  void Render();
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

  ViewHost& host;
  // The view's constants and camera values, its clipper, draw list and occlusion test.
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
