/*
 * Builds one view cell by handing it to the builders for its floor, ceiling, walls, objects and
 * occupants. BuildCell is the entry: it sends cells outside the grid to a builder that needs no
 * cell data and runs the full sequence for the others. The centre and upper objects are then
 * dispatched by their kind. The builders share the view state from host and the camera, and each
 * works out the cell index from column and row itself.
 */
#include "Core/View/ViewCell.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/View/HangingSprites.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/SpriteScaleFactors.h"
#include "Display/View/ViewBuild.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Game/SMediaObject.h"

using ViewBuild::CentreObjectOf;
using ViewBuild::KindOf;
using ViewBuild::UpperObjectOf;

void ViewRenderer::BuildCell(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  // A view without a cell grid has nothing to build; the background alone is drawn.
  if (view.cells == nullptr) return;
  // The builders index with column + row * gridWidth and check no bounds. In a grid 10 wide,
  // column -1 of row 1 would give 9, the last cell of row 0.
  if (!ViewBuild::InGrid(view, column, row)) {
    BuildOutsideCell(column, row);
    return;
  }
  BuildFloor(column, row);
  BuildCeiling(column, row);
  BuildWallBlock(column, row);
  BuildTerrainModel(column, row);
  BuildCentreObject(column, row);
  BuildUpperObject(column, row);
  BuildSideDecorations(column, row, 0);
  BuildSideDecorations(column, row, 1);
  BuildMonsters(column, row);
  BuildItemPile(column, row);
  BuildOccupant(column, row, 0);
  BuildOccupant(column, row, 1);
}

int32_t ViewRenderer::GetCellKind2Mask(int32_t cellIndex) const {
  const SDungeonView& view = *host.ViewState();
  int32_t mask = 0;
  // Bit 0 stands for a wall block at the centre, bit 1 for one above. BuildFloor tests bit 0
  // alone, while BuildCeiling compares the whole value, so 3 means both.
  if (KindOf(CentreObjectOf(view, cellIndex)) == ViewKindWallBlock) mask |= 1;
  if (KindOf(UpperObjectOf(view, cellIndex)) == ViewKindWallBlock) mask |= 2;
  return mask;
}

void ViewRenderer::BuildCentreObject(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewObject* object = CentreObjectOf(view, cellIndex);
  if (object == nullptr) return;
  // Geometry is placed relative to the camera's cell, while cellIndex still names the cell in the
  // grid: column 7 with the camera in column 5 gives dx 2.
  const int32_t dx = column - camera.cameraCell[0];
  const int32_t dy = row - camera.cameraCell[1];
  switch (object->kind) {
    case ViewKindStanding:
    case ViewKindHanging:
      BuildStandingObject(dx, dy, cellIndex, *object);
      break;
    case ViewKindDoor:
      // Doors and wall panels have two builders each; a nonzero sourcePixels selects the Source
      // one.
      if (object->sourcePixels != 0) {
        BuildDoorPanelSource(dx, dy, cellIndex, *object, column, row);
      } else {
        BuildDoorPanel(dx, dy, cellIndex, *object, column, row);
      }
      break;
    case ViewKindCornerSprites:
      BuildCornerSprites(dx, dy, cellIndex, *object);
      break;
    case ViewKindDecorations:
      BuildDecorationGroup(dx, dy, cellIndex, *object);
      break;
    case ViewKindWallPanels:
      if (object->sourcePixels != 0) {
        BuildWallPanelsSource(dx, dy, cellIndex, *object, column, row);
      } else {
        BuildWallPanels(dx, dy, cellIndex, *object, column, row);
      }
      break;
    case ViewKindCrossPanel:
      BuildCrossPanel(dx, dy, cellIndex, *object);
      break;
    case ViewKindPlaced:
      BuildPlacedObject(dx, dy, cellIndex, *object);
      break;
    case ViewKindSpriteSet:
      BuildSpriteSet(dx, dy, cellIndex, *object);
      break;
    default:
      // Wall blocks, floor decals, bridges and terrain are drawn by their own builders.
      break;
  }
}

void ViewRenderer::BuildUpperObject(int32_t column, int32_t row) {
  const SDungeonView& view = *host.ViewState();
  const int32_t cellIndex = column + row * view.gridWidth;
  const ViewObject* object = UpperObjectOf(view, cellIndex);
  // Wall blocks and terrain in the upper object are used by BuildCeiling instead.
  if (KindOf(object) != ViewKindBridge) return;
  BuildBridgePanel(column - camera.cameraCell[0], row - camera.cameraCell[1], cellIndex, *object);
}

float ViewRenderer::GetSpriteScaleFactor(uint16_t image) const {
  const SDungeonView& view = *host.ViewState();
  const SMediaObject* media = view.images != nullptr ? view.images[image] : nullptr;
  // Without an image table or an entry for this image, the factor 1 leaves the sprite's size as it
  // is.
  return media != nullptr ? SpriteScaleFactors::Lookup(media->name) : 1.0f;
}

bool ViewRenderer::IsHangingDecoration(uint16_t image) const {
  const SDungeonView& view = *host.ViewState();
  const SMediaObject* media = view.images != nullptr ? view.images[image] : nullptr;
  return media != nullptr && HangingSprites::Contains(media->name);
}
