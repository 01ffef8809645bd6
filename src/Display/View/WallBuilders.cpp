/*
 * Turns the blocks and terrain objects of a cell into clipped, textured polygons for the view.
 * Both builders set a face's corners on the renderer, clip them, and append a polygon only when at
 * least three corners remain. The images go in between the append and the commit, which takes the
 * draw mode, light, sort class and cell index. The clip input is shared by all faces, so each one
 * is clipped before the next is set.
 */
#include "Core/View/ViewCell.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/TerrainModel.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"

namespace {

// One face of a block: first corner top, second corner top, second bottom, first bottom, each corner
// as an offset from the cell's north-west corner.
void SetFace(ViewRenderer& renderer, int32_t firstX, int32_t firstY, int32_t secondX, int32_t secondY,
             float bottom, float top) {
  float first[2];
  float second[2];
  // The two camera values of a ground point become the first and third coordinates, with the
  // height between them. Top and bottom edges share these points, so the face stands upright.
  renderer.CellToCamera(firstX, firstY, first);
  renderer.CellToCamera(secondX, secondY, second);
  renderer.clip.input[0] = ViewPoint{first[0], top, first[1]};
  renderer.clip.input[1] = ViewPoint{second[0], top, second[1]};
  renderer.clip.input[2] = ViewPoint{second[0], bottom, second[1]};
  renderer.clip.input[3] = ViewPoint{first[0], bottom, first[1]};
  renderer.SetUnitTexCoords();
}

}  // namespace

// In all four setters the first corner is the left one as seen from outside the block, so the
// corners run the same way round on every face. Seen from the north, left is east, hence dx + 1
// first.
void ViewRenderer::SetWallFaceNorth(float bottom, float top, int32_t dx, int32_t dy) {
  SetFace(*this, dx + 1, dy, dx, dy, bottom, top);
}

void ViewRenderer::SetWallFaceWest(float bottom, float top, int32_t dx, int32_t dy) {
  SetFace(*this, dx, dy, dx, dy + 1, bottom, top);
}

void ViewRenderer::SetWallFaceSouth(float bottom, float top, int32_t dx, int32_t dy) {
  SetFace(*this, dx, dy + 1, dx + 1, dy + 1, bottom, top);
}

void ViewRenderer::SetWallFaceEast(float bottom, float top, int32_t dx, int32_t dy) {
  SetFace(*this, dx + 1, dy + 1, dx + 1, dy, bottom, top);
}

// Mask bit 1 stands for a block in the lower storey and bit 2 for one above it; a mask of 3 builds
// both, up to eight faces. A set bit also vouches for that storey's object, which is read without
// a null test.
void ViewRenderer::BuildWallBlock(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const int32_t mask = GetCellKind2Mask(cellIndex);
  if (mask == 0) return;
  // Faces are placed relative to the camera's cell: with the camera in (4, 9), the block at (5, 7)
  // gets dx 1 and dy -2.
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];

  struct Face {
    void (ViewRenderer::*set)(float, float, int32_t, int32_t);
    int32_t frontColumn;
    int32_t frontRow;
    int32_t side;  // the side of the cell in front that looks at the block
  };
  // Sides count 0 north, 1 east, 2 south, 3 west, so the north face is side 2 of the cell one row
  // up.
  const Face faces[4] = {
      {&ViewRenderer::SetWallFaceNorth, column, row - 1, 2},
      {&ViewRenderer::SetWallFaceWest, column - 1, row, 1},
      {&ViewRenderer::SetWallFaceSouth, column, row + 1, 0},
      {&ViewRenderer::SetWallFaceEast, column + 1, row, 3},
  };

  for (int32_t storey = 0; storey < 2; ++storey) {
    const int32_t bit = storey == 0 ? 1 : 2;
    if ((mask & bit) == 0) continue;
    const ViewObject* block =
        storey == 0 ? ViewBuild::CentreObjectOf(view, cellIndex) : ViewBuild::UpperObjectOf(view, cellIndex);
    // The lower block spans levels 2 to 3 and the upper one 3 to 4, so they meet without a gap.
    const float bottom = camera.levelHeights[storey == 0 ? 2 : 3];
    const float top = camera.levelHeights[storey == 0 ? 3 : 4];
    for (const Face& face : faces) {
      // Beyond the grid's edge no cell lies in front, so the block's own cell supplies the light
      // and side record, and the face is not skipped as hidden.
      const bool outside = !ViewBuild::InGrid(view, face.frontColumn, face.frontRow);
      const int32_t frontIndex = outside ? cellIndex : face.frontColumn + face.frontRow * view.gridWidth;
      // Neighbouring blocks of the same storey hide their common face, so neither builds it.
      if (!outside && (GetCellKind2Mask(frontIndex) & bit) != 0) continue;
      (this->*face.set)(bottom, top, dx, dy);
      const int32_t count = ClipPolygonUV(4);
      if (count < 3 || !ViewBuild::FacesViewer(*this)) continue;

      const ViewCell& front = ViewBuild::CellAt(view, frontIndex);
      const ViewUpperCell& frontUpper = ViewBuild::UpperCellAt(view, frontIndex);
      const uint16_t sideIndex = storey == 0 ? front.side : frontUpper.upperSide;
      ViewPolygon& polygon = AppendViewPolygon();
      polygon.image[0] = block->image[0];
      polygon.variant[0] = block->variant[0];
      int8_t mode = 7;
      // Side index 0 means no side record, which leaves the block's picture alone with mode 7.
      if (sideIndex != 0 && view.sides != nullptr) {
        const ViewSide& side = view.sides[sideIndex];
        // An overlay without a picture would leave the face without its second texture.
        if (side.overlayPosition[face.side] < 0 && side.overlayImage[face.side] != 0) {
          mode = 9;
          polygon.image[1] = side.overlayImage[face.side];
          polygon.variant[1] = side.overlayVariant[face.side];
        }
      }
      const uint16_t light = storey == 0 ? front.light : frontUpper.upperLight;
      CommitPolygon(count, mode, light, storey == 0 ? ViewSortKey::kLower : ViewSortKey::kUpper, cellIndex);
    }
  }
}

// Picks at most one model per cell; the first test that matches wins, so their order sets the
// priority.
void ViewRenderer::BuildTerrainModel(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const int32_t mask = GetCellKind2Mask(cellIndex);
  const ViewCell& cell = ViewBuild::CellAt(view, cellIndex);
  const ViewObject* centre = ViewBuild::CentreObjectOf(view, cellIndex);
  const ViewObject* upper = ViewBuild::UpperObjectOf(view, cellIndex);

  int32_t number = 0;
  uint16_t image = 0;
  uint16_t variant = 0;
  float base = 0.0f;
  uint16_t light = cell.light;
  int8_t sortClass = ViewSortKey::kUpper;
  // The mask must be exactly 1: with 3, an upper block already fills the space on top of the lower
  // one.
  if (mask == 1 && centre->image[1] != 0) {
    number = centre->mode;
    image = centre->image[1];
    variant = centre->variant[1];
    base = camera.levelHeights[3];
  } else if (ViewBuild::KindOf(upper) == ViewKindTerrain) {
    number = upper->mode;
    image = upper->image[1];
    variant = upper->variant[1];
    base = camera.levelHeights[3];
  } else if ((mask & 2) != 0 && upper->image[1] != 0) {
    number = upper->mode;
    image = upper->image[1];
    variant = upper->variant[1];
    base = camera.levelHeights[4];
    light = ViewBuild::UpperCellAt(view, cellIndex).upperLight;
  } else if (ViewBuild::KindOf(centre) == ViewKindTerrain) {
    number = centre->mode;
    image = centre->image[0];
    variant = centre->variant[0];
    base = camera.levelHeights[2];
    // Only a model standing at level 2 is sorted by depth among the lower walls; the others keep
    // kUpper, which draws before both.
    sortClass = ViewSortKey::kTerrain;
  } else {
    return;
  }

  const TerrainModel& model = TerrainModel::Get(number);
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  for (int32_t f = 0; f < model.faceCount; ++f) {
    const TerrainModel::Face& face = model.faces[f];
    for (int32_t i = 0; i < face.cornerCount; ++i) {
      const TerrainModel::Corner& c = face.corners[i];
      ViewBuild::SetLocalPoint(*this, i, dx, dy, c.x, base + c.h, c.z, c.u, c.v);
    }
    // Unlike wall faces, model faces are not tested for facing the viewer, so those turned away
    // are committed too.
    const int32_t count = ClipPolygonUV(face.cornerCount);
    if (count < 3) continue;
    ViewPolygon& polygon = AppendViewPolygon();
    polygon.image[0] = image;
    polygon.variant[0] = variant;
    CommitPolygon(count, 10, light, sortClass, cellIndex);
  }
}
