// The side panel's automap and the icon codes the map window's cells show on it.
#include <memory>

#include "Game/SDungeonMap.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "States/SStateGame.h"

namespace {

// Sets up the automap control in the game window and turns map objects into icon numbers. Placing
// creates the control once, reuses it afterwards and points it at the state's automapWindow. The
// two icon lookups do not touch the control: they read a cell, its objects and its map entries,
// and return 0 when there is no icon to show.
constexpr int32_t kAutomapCommand = 535;

// Side icons come in the order north, west, south, east; cell sides run north, east, south, west.
constexpr int32_t kSideIconOffset[4] = {0, 3, 2, 1};

}  // namespace

void SStateGame::PlaceAutomap(const Rect& r) {
  if (!automap) automap = std::make_unique<SGameMapCtrl>();
  SGameMapCtrl& control = *automap;
  control.AddToWindowAt(this, r.x, r.y, r.width, r.height, kAutomapCommand);
  control.ResetView();
  // The view starts at the corner of the centre cell: with centreCol at 4 it lies four cell widths
  // right of the control's left edge.
  control.viewX = control.x + control.centreCol * SGameMapCtrl::kCellSize;
  control.viewY = control.y + control.centreRow * SGameMapCtrl::kCellSize;
  control.draggable = 0;
  control.boxShown = 0;
  control.SetMapWindow(&automapWindow);
}

uint16_t SStateGame::CentreMapIcon(int32_t x, int32_t y, SMapObject& object, const SMapEntry* entry) {
  // A passage between walls to the west and east runs north-south: its first icon.
  auto solid = [&](int32_t cx, int32_t cy) {
    const SMapCell* cell = GetCell(cx, cy);
    const SMapObject* centre = cell != nullptr ? cell->GetSection3Object() : nullptr;
    return centre != nullptr && (centre->kind == 1 || centre->kind == 5);
  };
  // Both neighbours must be solid to get the first icon of the pair; a missing cell or an empty
  // centre counts as open. across(15) gives 15 between solid west and east cells and 16 otherwise.
  auto across = [&](uint16_t northSouth) {
    return static_cast<uint16_t>(solid(x - 1, y) && solid(x + 1, y) ? northSouth : northSouth + 1);
  };
  switch (object.kind) {
    case 1:
    case 5:
      return 41;
    case 20:
    case 22:
      return across(15);
    case 33:
      return across(33);
    case 35:
      return across(52);
    case 37:
      return across(50);
    case 25:
      return 37;
    case 15:
      return 19;
    case 31:
      return 17;
    case 42:
      return 39;
    case 13:
      return 18;
    case 7:
    case 8:
    case 19:
    case 26:
    case 32:
    case 38:
    case 41:
      return object.IsBlocking(entry) ? 1 : 0;
    default:
      return 0;
  }
}

uint16_t SStateGame::SideMapIcon(int32_t x, int32_t y, int32_t side) {
  const SMapCell* cell = GetCell(x, y);
  const SMapObject* object = cell != nullptr ? cell->GetSideObject(side) : nullptr;
  if (object == nullptr) return 0;
  const SDungeonMap* holder = GetMapAt(x, y);
  const uint8_t id = cell->sideEntry[side];
  // Id 0 means that the side object depends on no entry. With an id, a missing map or an entry
  // that is not present hides the icon.
  if (id != 0 && (holder == nullptr || !SMapEntry::IsPresent(holder->FindEntryById(id)))) return 0;
  uint16_t first = 0;
  switch (object->kind) {
    case 11:
      first = 3;
      break;
    case 14:
      first = 11;
      break;
    case 16:
      first = 20;
      break;
    case 12:
      first = 24;
      break;
    case 17:
      first = 29;
      break;
    case 6:
    case 9:
    case 10:
      first = 42;
      break;
    case 40:
      first = 46;
      break;
    default:
      return 0;
  }
  // Kind 11 on the east side (1) gives 3 + 3 = 6, and on the west side (3) it gives 3 + 1 = 4.
  return static_cast<uint16_t>(first + kSideIconOffset[side & 3]);
}
