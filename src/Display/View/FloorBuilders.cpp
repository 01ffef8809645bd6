/*
 * Builds the horizontal surfaces of a cell and the walls of its pits. Each surface takes the same
 * path: four corners go into clip.input, texture coordinates and light factors are added where
 * needed, the clipper returns a corner count, and the polygon is committed if at least three
 * corners remain. The clip arrays are shared by all surfaces, so they must be filled again before
 * each clip call. Heights come from camera.levelHeights: 2 is the floor, 1 and 0 lie in the pit, 3
 * and 4 are used overhead.
 */
#include "Core/View/ViewCell.h"
#include "Core/View/ViewFloor.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"

namespace {

constexpr uint16_t kFloorBuildersOpenSky = 1u << 0;

enum Corner { kFloorBuildersNW, kFloorBuildersNE, kFloorBuildersSE, kFloorBuildersSW };

// The cell's own offset is its north-west corner; x grows to the east and y to the south. For cell
// (2, 3), SE is (3, 4) and SW is (2, 4).
void CornerOffset(Corner corner, int32_t dx, int32_t dy, int32_t& cx, int32_t& cy) {
  cx = dx + ((corner == kFloorBuildersNE || corner == kFloorBuildersSE) ? 1 : 0);
  cy = dy + ((corner == kFloorBuildersSE || corner == kFloorBuildersSW) ? 1 : 0);
}

// Working point i at a cell corner and a height.
void SetCornerPoint(ViewRenderer& renderer, int32_t i, Corner corner, int32_t dx, int32_t dy, float height) {
  int32_t cx;
  int32_t cy;
  CornerOffset(corner, dx, dy, cx, cy);
  float out[2];
  renderer.CellToCamera(cx, cy, out);
  // CellToCamera supplies the two horizontal coordinates; the height goes between them unchanged.
  renderer.clip.input[static_cast<size_t>(i)] = ViewPoint{out[0], height, out[1]};
}

// Band 0 reaches from level 2 down to level 1, band 1 from there to level 0. The points run along
// the top from first to second and back along the bottom, the order that SetUnitTexCoords and
// SetPitWallFactors expect.
void SetPitWall(ViewRenderer& renderer, Corner first, Corner second, int32_t dx, int32_t dy, int32_t band) {
  const float* levels = renderer.camera.levelHeights;
  const float top = band == 0 ? levels[2] : levels[1];
  const float bottom = band == 0 ? levels[1] : levels[0];
  SetCornerPoint(renderer, 0, first, dx, dy, top);
  SetCornerPoint(renderer, 1, second, dx, dy, top);
  SetCornerPoint(renderer, 2, second, dx, dy, bottom);
  SetCornerPoint(renderer, 3, first, dx, dy, bottom);
}

// A horizontal quad over the whole cell at one height, corners in the given order.
void SetCellQuad(ViewRenderer& renderer, const Corner (&order)[4], int32_t dx, int32_t dy, float height) {
  for (int32_t i = 0; i < 4; ++i) SetCornerPoint(renderer, i, order[i], dx, dy, height);
}

}  // namespace

// The index is not checked, so the caller must rule out neighbours beyond the grid's border first.
bool ViewRenderer::IsSunkenCell(int32_t cellIndex) const {
  const SDungeonView& view = *host.ViewState();
  if (view.floors == nullptr) return false;
  return (view.floors[ViewBuild::CellAt(view, cellIndex).floor].flags & ViewFloor::kSunken) != 0;
}

// Seen from inside the pit, the first corner of each of the four walls is the left one: NW for
// north, SW for west, SE for south, NE for east. All walls thus share one winding, and a single
// FacesViewer test in BuildFloor serves them.
void ViewRenderer::SetPitWallNorth(int32_t dx, int32_t dy, int32_t band) {
  SetPitWall(*this, kFloorBuildersNW, kFloorBuildersNE, dx, dy, band);
}

void ViewRenderer::SetPitWallWest(int32_t dx, int32_t dy, int32_t band) {
  SetPitWall(*this, kFloorBuildersSW, kFloorBuildersNW, dx, dy, band);
}

void ViewRenderer::SetPitWallSouth(int32_t dx, int32_t dy, int32_t band) {
  SetPitWall(*this, kFloorBuildersSE, kFloorBuildersSW, dx, dy, band);
}

void ViewRenderer::SetPitWallEast(int32_t dx, int32_t dy, int32_t band) {
  SetPitWall(*this, kFloorBuildersNE, kFloorBuildersSE, dx, dy, band);
}

void ViewRenderer::SetUnitTexCoords() {
  clip.inputTexCoords[0] = ViewTexCoord{0.0f, 0.0f};
  clip.inputTexCoords[1] = ViewTexCoord{1.0f, 0.0f};
  clip.inputTexCoords[2] = ViewTexCoord{1.0f, 1.0f};
  clip.inputTexCoords[3] = ViewTexCoord{0.0f, 1.0f};
}

// The factors fall from 1 at the rim to 0 at the bottom. With two bands both use 0.7629 at their
// common edge, so the shading has no step there; a single band falls from 1 to 0 directly.
void ViewRenderer::SetPitWallFactors(int32_t band) {
  float top = 1.0f;
  float bottom = 0.0f;
  if (band != 0) {
    top = 0.7629f;
  } else if (camera.deepFarFill != 0) {
    bottom = 0.7629f;
  }
  clip.inputFactors[0] = top;
  clip.inputFactors[1] = top;
  clip.inputFactors[2] = bottom;
  clip.inputFactors[3] = bottom;
}

void ViewRenderer::BuildFloor(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const int32_t mask = GetCellKind2Mask(cellIndex);
  const ViewObject* centre = ViewBuild::CentreObjectOf(view, cellIndex);
  // A wall block covers the floor, and floor index 0 means that the cell has none.
  if ((mask & 1) != 0 || cell.floor == 0 || view.floors == nullptr) return;
  // Terrain brings its own ground, built by BuildTerrainModel.
  if (ViewBuild::KindOf(centre) == ViewKindTerrain) return;
  const ViewFloor& floor = view.floors[cell.floor];
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];

  if ((floor.flags & ViewFloor::kSunken) == 0) {
    SetCellQuad(*this, {kFloorBuildersNW, kFloorBuildersNE, kFloorBuildersSE, kFloorBuildersSW}, dx, dy,
                camera.levelHeights[2]);
    SetUnitTexCoords();
    const int32_t count = ClipPolygonUV(4);
    // Tested before AppendViewPolygon, so that a fully clipped floor adds no polygon.
    if (count < 3) return;
    ViewPolygon& polygon = AppendViewPolygon();
    polygon.image[0] = floor.image[0];
    polygon.variant[0] = floor.variant[0];
    const bool decal = ViewBuild::KindOf(centre) == ViewKindFloorDecal;
    int8_t mode = 1;
    // The mode tells which image slots are filled. A third floor image is tested first and leaves
    // no slot for a decal; otherwise the decal takes the slot after the last floor image. Floor
    // images {7, 9, 0} with a decal give mode 5 and the decal in slot 2; {7, 0, 0} with a decal
    // gives mode 4 and slot 1.
    if (floor.image[2] != 0) {
      mode = 3;
      polygon.image[1] = floor.image[1];
      polygon.image[2] = floor.image[2];
      polygon.variant[1] = floor.variant[1];
      polygon.variant[2] = floor.variant[2];
      polygon.mask[0] = floor.mask[0];
      polygon.mask[1] = floor.mask[1];
    } else if (floor.image[1] != 0 && decal) {
      mode = 5;
      polygon.image[1] = floor.image[1];
      polygon.variant[1] = floor.variant[1];
      polygon.image[2] = centre->image[0];
      polygon.variant[2] = centre->variant[0];
      polygon.mask[0] = floor.mask[0];
    } else if (floor.image[1] != 0) {
      mode = 2;
      polygon.image[1] = floor.image[1];
      polygon.variant[1] = floor.variant[1];
      polygon.mask[0] = floor.mask[0];
    } else if (decal) {
      mode = 4;
      polygon.image[1] = centre->image[0];
      polygon.variant[1] = centre->variant[0];
    }
    CommitPolygon(count, mode, cell.light, ViewSortKey::kFloor, cellIndex);
    return;
  }

  // A pit: a wall band on each side whose neighbour is not sunken, then the bottom.
  struct Side {
    // The setter is a member pointer, so one loop can treat all four sides. neighbour is
    // meaningful only while onBorder is false: in column 0, cellIndex - 1 is the end of the row
    // above or -1.
    void (ViewRenderer::*set)(int32_t, int32_t, int32_t);
    bool onBorder;
    int32_t neighbour;
  };
  const Side sides[4] = {
      {&ViewRenderer::SetPitWallNorth, row == 0, cellIndex - view.gridWidth},
      {&ViewRenderer::SetPitWallWest, column == 0, cellIndex - 1},
      {&ViewRenderer::SetPitWallSouth, row == view.gridHeight - 1, cellIndex + view.gridWidth},
      {&ViewRenderer::SetPitWallEast, column == view.gridWidth - 1, cellIndex + 1},
  };
  const int32_t bands = camera.deepFarFill != 0 ? 2 : 1;
  for (const Side& side : sides) {
    // onBorder must be tested first, as it keeps IsSunkenCell from reading a wrong cell. A pit at
    // the border gets its wall there.
    if (!side.onBorder && IsSunkenCell(side.neighbour)) continue;
    for (int32_t band = 0; band < bands; ++band) {
      (this->*side.set)(dx, dy, band);
      SetUnitTexCoords();
      SetPitWallFactors(band);
      const int32_t count = ClipQuadUVLit();
      // Walls turned away from the eye are dropped along with those clipped away; the next band is
      // still tried.
      if (count < 3 || !ViewBuild::FacesViewer(*this)) continue;
      ViewPolygon& polygon = AppendViewPolygon();
      polygon.image[0] = floor.image[0];
      polygon.variant[0] = floor.variant[0];
      CommitLitPolygon(count, cell.light, cellIndex);
    }
  }
  // The bottom lies where the last wall band ends: level 0 with two bands, level 1 with one. It is
  // committed flat, without an image.
  SetCellQuad(*this, {kFloorBuildersNW, kFloorBuildersNE, kFloorBuildersSE, kFloorBuildersSW}, dx, dy,
              camera.levelHeights[camera.deepFarFill != 0 ? 0 : 1]);
  const int32_t count = ClipQuad();
  if (count >= 3) ViewBuild::CommitFlat(*this, count, ViewSortKey::kPit);
}

void ViewRenderer::BuildCeiling(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const ViewUpperCell& upper = ViewBuild::UpperCellAt(view, cellIndex);
  const ViewObject* upperObject = ViewBuild::UpperObjectOf(view, cellIndex);
  const int32_t mask = GetCellKind2Mask(cellIndex);
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  const bool openSky = (view.flags & kFloorBuildersOpenSky) != 0;

  // The corners run opposite to the floor's order because this surface is seen from below. The
  // texture coordinates are reordered with them, so each corner keeps the pair it has on the
  // floor, such as (1, 0) at NE.
  auto ceiling = [&](uint16_t image, uint16_t variant, float height, uint16_t light, int8_t sortClass) {
    SetCellQuad(*this, {kFloorBuildersNW, kFloorBuildersSW, kFloorBuildersSE, kFloorBuildersNE}, dx, dy,
                height);
    clip.inputTexCoords[0] = ViewTexCoord{0.0f, 0.0f};
    clip.inputTexCoords[1] = ViewTexCoord{0.0f, 1.0f};
    clip.inputTexCoords[2] = ViewTexCoord{1.0f, 1.0f};
    clip.inputTexCoords[3] = ViewTexCoord{1.0f, 0.0f};
    const int32_t count = ClipPolygonUV(4);
    if (count < 3) return;
    ViewPolygon& polygon = AppendViewPolygon();
    polygon.image[0] = image;
    polygon.variant[0] = variant;
    CommitPolygon(count, 6, light, sortClass, cellIndex);
  };

  // Mask 2, a wall block above an open cell, shows the block's underside at level 3 even under an
  // open sky. Masks 0 and 1 get the general ceiling at level 4 unless the sky is open, and mask 3
  // gets nothing.
  if (mask != 3 && (!openSky || mask == 2)) {
    if (mask == 2) {
      ceiling(upperObject->image[2], upperObject->variant[2], camera.levelHeights[3], cell.light,
              ViewSortKey::kLower);
    } else {
      ceiling(view.ceilingImage, view.ceilingVariant, camera.levelHeights[4], upper.upperLight,
              ViewSortKey::kCeiling);
    }
  }
  // Independent of the choice above: a cell with upper terrain can get both the ceiling at level 4
  // and this surface at level 3.
  if (ViewBuild::KindOf(upperObject) == ViewKindTerrain) {
    ceiling(upperObject->image[0], upperObject->variant[0], camera.levelHeights[3], cell.light,
            ViewSortKey::kLower);
  }
}

void ViewRenderer::BuildOutsideCell(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  // No cell exists here, so the surfaces are flat and use neither images nor a cell index.
  SetCellQuad(*this, {kFloorBuildersNW, kFloorBuildersNE, kFloorBuildersSE, kFloorBuildersSW}, dx, dy,
              camera.levelHeights[2]);
  int32_t count = ClipQuad();
  if (count >= 3) ViewBuild::CommitFlat(*this, count, ViewSortKey::kFloor);
  if ((view.flags & kFloorBuildersOpenSky) != 0) return;
  // Reversed corner order again, for a surface seen from below.
  SetCellQuad(*this, {kFloorBuildersNW, kFloorBuildersSW, kFloorBuildersSE, kFloorBuildersNE}, dx, dy,
              camera.levelHeights[4]);
  count = ClipQuad();
  if (count >= 3) ViewBuild::CommitFlat(*this, count, ViewSortKey::kCeiling);
}
