// Cell light from animated light sources, its spreading past open corners, and the light sources'
// animation; the state's own kind-27 object that draws built-in centres.
#include <algorithm>

#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Game/SDungeonMap.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "States/SStateGame.h"

namespace {

constexpr uint8_t kViewLightKindWall = 5;
constexpr uint8_t kKindCornerColumn = 41;
constexpr uint8_t kBuiltInCentre = 0x80;
constexpr uint16_t kViewLightDarkMap = 0x100;
// The starting light of a cell. Only cells brighter than this pass light on to their neighbours.
constexpr uint16_t kNormalLight = 256;

}  // namespace

// AnimateLightSources limits itself to these kinds. UpdateLights goes by the animated field alone,
// so objects of other kinds can take part there.
bool SStateGame::IsLightSourceKind(int kind) {
  return kind == 7 || kind == 25 || kind == 36 || kind == 37 || kind == 40;
}

// Hands out one object owned by the state, with kind and game set on every call, so all built-in
// centres are drawn through the same instance.
SMapObject& SStateGame::BuiltInObject() {
  builtInObject.kind = 27;
  builtInObject.game = game;
  return builtInObject;
}

bool SStateGame::IsBuiltInCentre(const SMapCell& cell) {
  return (cell.section3Extra & kBuiltInCentre) != 0;
}

// Ids are looked up in the map that holds the cell, so x and y must be those of the cell the id
// came from. A neighbour may lie in a different map.
SMapEntry* SStateGame::CellEntry(int32_t x, int32_t y, uint8_t id) const {
  const SDungeonMap* holder = GetMapAt(x, y);
  return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
}

// True also guarantees that GetCell finds the cell, which the callers rely on when they
// dereference it.
bool SStateGame::IsPresentWall(int32_t x, int32_t y) {
  const SMapCell* cell = GetCell(x, y);
  const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
  return centre != nullptr && centre->kind == kViewLightKindWall &&
         SMapEntry::IsPresent(CellEntry(x, y, cell->section3Entry));
}

bool SStateGame::IsPresentLayerWall(int32_t x, int32_t y) {
  const SMapCellLayer* layer = GetLayerCell(x, y);
  const SMapObject* centre = layer != nullptr ? layer->GetSection3Object() : nullptr;
  return centre != nullptr && centre->kind == kViewLightKindWall &&
         SMapEntry::IsPresent(CellEntry(x, y, layer->section3Entry));
}

// Recomputes light in three passes: collect each cell's own light, work out what spreads, then
// apply the spread and the dark map's reduction. lightA holds the collected light, lightB the
// spread and lightC marks opaque cells. Cells outside the inner rectangle keep the light they had.
void SStateGame::UpdateLights(bool centres, bool sides) {
  if (map == nullptr || viewCells.empty() || cells.empty()) return;
  // Leaves a margin round the visited cells. With radius 4 the span is 10 and visited cells take
  // offsets 1 to 7, so spreading by one cell reaches 0 to 8 and stays inside the scratch arrays.
  const int32_t span = 2 * radius + 2;
  const int32_t originX = cellX - radius, originY = cellY - radius;
  const int32_t x0 = std::max(cellX - (radius - 1), 0), x1 = std::min(cellX + (radius - 1), windowSize - 1);
  const int32_t y0 = std::max(cellY - (radius - 1), 0), y1 = std::min(cellY + (radius - 1), windowSize - 1);
  const size_t scratch = size_t(span) * size_t(span);
  // The scratch arrays aren't grown here; if one is too small, no light is changed.
  if (lightA.size() < scratch || lightB.size() < scratch || lightC.size() < scratch) return;
  auto slot = [&](int32_t x, int32_t y) { return size_t(y - originY) * size_t(span) + size_t(x - originX); };
  std::fill(lightC.begin(), lightC.begin() + std::ptrdiff_t(scratch), uint8_t(0));

  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
      ViewCell& view = viewCells[at];
      SMapCell& cell = cells[at];
      // Each pass starts from the normal value, otherwise repeated calls would add up the same
      // sources.
      view.light = kNormalLight;
      SMapObject* centre = cell.GetSection3Object();
      SMapEntry* entry = CellEntry(x, y, cell.section3Entry);
      if (centres && centre != nullptr && centre->animated != 0 && view.centreObject != 0) {
        SMapObject* drawer =
            IsBuiltInCentre(cell) && centre->kind == kKindCornerColumn ? &BuiltInObject() : centre;
        drawer->FillSectionViewExtra(entry, &cell, centrePool.records[view.centreObject], view.light);
      }
      if (!sides) {
        // Without sides every visited cell is marked opaque, which keeps spread light from being
        // applied to any of them.
        lightC[slot(x, y)] = 1;
      } else if (centre != nullptr && centre->kind == kViewLightKindWall) {
        lightC[slot(x, y)] = 1;
      } else if (view.side != 0) {
        for (int i = 0; i < 4; ++i) {
          const int32_t nx = x + kDirectionOffsets[i][0], ny = y + kDirectionOffsets[i][1];
          if (!IsPresentWall(nx, ny)) continue;
          SMapCell& other = *GetCell(nx, ny);
          const int d = (i + 2) % 4;
          SMapObject* object = other.GetSideObject(d);
          if (object == nullptr || object->animated == 0) continue;
          SMapEntry* sideEntry = CellEntry(nx, ny, other.sideEntry[d]);
          if (!SMapEntry::IsPresent(sideEntry)) continue;
          object->FillMapSideView(sideEntry, &other, d, sidePool.records[view.side], view.light);
        }
      }
      lightA[slot(x, y)] = view.light;

      // The layer above.
      if (at >= viewUpperCells.size() || at >= layerCells.size()) continue;
      ViewUpperCell& upper = viewUpperCells[at];
      // The upper light is reset and raised by its own sides; it takes no part in the spreading
      // below.
      upper.upperLight = kNormalLight;
      const SMapObject* layerCentre = layerCells[at].GetSection3Object();
      if (!sides || (layerCentre != nullptr && layerCentre->kind == kViewLightKindWall) ||
          upper.upperSide == 0)
        continue;
      for (int i = 0; i < 4; ++i) {
        const int32_t nx = x + kDirectionOffsets[i][0], ny = y + kDirectionOffsets[i][1];
        if (!IsPresentLayerWall(nx, ny)) continue;
        SMapCellLayer& other = *GetLayerCell(nx, ny);
        const int d = (i + 2) % 4;
        SMapObject* object = other.GetSideObject(d);
        if (object == nullptr || object->animated == 0) continue;
        SMapEntry* sideEntry = CellEntry(nx, ny, other.sideEntry[d]);
        if (!SMapEntry::IsPresent(sideEntry)) continue;
        object->FillMapSideOverlayView(sideEntry, GetCell(nx, ny), d, sidePool.records[upper.upperSide],
                                       upper.upperLight);
      }
    }
  }

  // A bright cell lights its neighbours with a fifth of its light, never round an opaque corner.
  std::fill(lightB.begin(), lightB.begin() + std::ptrdiff_t(scratch), uint16_t(0));
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const uint16_t light = lightA[slot(x, y)];
      if (light <= kNormalLight) continue;
      for (int32_t ty = y - 1; ty <= y + 1; ++ty) {
        for (int32_t tx = x - 1; tx <= x + 1; ++tx) {
          // The target and the two cells beside a diagonal step must all be open. On a straight
          // step those two are the source and the target themselves.
          if (lightC[slot(tx, ty)] != 0 || lightC[slot(x, ty)] != 0 || lightC[slot(tx, y)] != 0) continue;
          uint16_t& spill = lightB[slot(tx, ty)];
          // The strongest source wins and they don't add up: lights of 500 and 400 offer 100 and
          // 80, and the cell gets 100.
          spill = std::max<uint16_t>(spill, uint16_t(light / 5));
        }
      }
    }
  }
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const SDungeonMap* holder = GetMapAt(x, y);
      if (holder == nullptr) continue;
      uint16_t& light = viewCells[size_t(y) * size_t(windowSize) + size_t(x)].light;
      const uint16_t spill = lightB[slot(x, y)];
      if (spill != 0 && lightC[slot(x, y)] == 0) SMapObject::RaiseLight(light, spill);
      // Comes after the spreading, so neighbours received their share of the undimmed light.
      if ((holder->flags & kViewLightDarkMap) != 0 && light > 255) light = uint16_t(light - 64);
    }
  }
}

// Runs the light sources' drawing operations on the records the cells already have, over the same
// rectangle as UpdateLights. Records are changed in place by index, without Intern, so a cell with
// index 0 has nothing to update.
void SStateGame::AnimateLightSources(bool centres, bool sides) {
  if (map == nullptr || viewCells.empty() || cells.empty()) return;
  const int32_t x0 = std::max(cellX - (radius - 1), 0), x1 = std::min(cellX + (radius - 1), windowSize - 1);
  const int32_t y0 = std::max(cellY - (radius - 1), 0), y1 = std::min(cellY + (radius - 1), windowSize - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
      ViewCell& view = viewCells[at];
      SMapCell& cell = cells[at];
      // The cell's light stays as it is: the operations raise a scratch value.
      uint16_t scratch = kNormalLight;
      SMapObject* centre = cell.GetSection3Object();
      if (centres && centre != nullptr && centre->animated != 0 && IsLightSourceKind(centre->kind) &&
          view.centreObject != 0)
        centre->FillSectionViewExtra(CellEntry(x, y, cell.section3Entry), &cell,
                                     centrePool.records[view.centreObject], scratch);
      // A wall cell shows no sides of its neighbours, so only its centre is handled.
      if (!sides || (centre != nullptr && centre->kind == kViewLightKindWall)) continue;
      for (int i = 0; i < 4; ++i) {
        const int32_t nx = x + kDirectionOffsets[i][0], ny = y + kDirectionOffsets[i][1];
        const int d = (i + 2) % 4;
        if (view.side != 0 && IsPresentWall(nx, ny)) {
          SMapCell& other = *GetCell(nx, ny);
          SMapObject* object = other.GetSideObject(d);
          SMapEntry* sideEntry = CellEntry(nx, ny, other.sideEntry[d]);
          if (object != nullptr && object->animated != 0 && IsLightSourceKind(object->kind) &&
              SMapEntry::IsPresent(sideEntry))
            object->FillSideView(sideEntry, &other, d, sidePool.records[view.side], scratch);
        }
        // The layer has its own walls and its own side record, so it is tested apart from the
        // ground, which may have no wall here.
        if (at < viewUpperCells.size() && viewUpperCells[at].upperSide != 0 && IsPresentLayerWall(nx, ny)) {
          SMapCellLayer& other = *GetLayerCell(nx, ny);
          SMapObject* object = other.GetSideObject(d);
          SMapEntry* sideEntry = CellEntry(nx, ny, other.sideEntry[d]);
          if (object != nullptr && object->animated != 0 && IsLightSourceKind(object->kind) &&
              SMapEntry::IsPresent(sideEntry))
            object->FillSideOverlayView(sideEntry, GetCell(nx, ny), d,
                                        sidePool.records[viewUpperCells[at].upperSide], scratch);
        }
      }
    }
  }
}
