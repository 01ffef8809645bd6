/*
 * Turns the map cells of the current window into the compact records that dungeonView points at.
 * InvalidateView loads the pictures, empties the pools and rebuilds cell by cell: BuildCellView
 * does floor, centre, sides, occupants and item pile, then BuildLayerView does the level above.
 * Floors, centres and sides go through ViewPool::Intern, and the cell keeps only an index, where 0
 * stands for no record. Equal shareable contents use one record, while a centre or ground-level
 * side tied to a map entry gets its own. AllocateViewRecords has to run first, as InvalidateView
 * does nothing while viewCells and cells differ in size.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"

namespace {

// Values compared with SMapObject::kind. A wall (5) shows its sides in the neighbouring cells, and
// a shelf (17) on such a side can show an item pile.
constexpr uint8_t kKindTexture = 1;
constexpr uint8_t kViewKindAnimatedSurface = 3;
constexpr uint8_t kViewKindWall = 5;
constexpr uint8_t kViewKindShelf = 17;
// Bit in SDungeonMap::flags. On such a map a finished light of 256 or more loses 64.
constexpr uint16_t kViewDarkMap = 0x100;
// Ground codes for ViewCell::code. The topmost surface decides: an animated one gives 59, another
// ceiling 60, anything else 54.
constexpr uint16_t kCodePlain = 54;
constexpr uint16_t kCodeAnimated = 59;
constexpr uint16_t kCodeCeiling = 60;

// Pairs of neighbour mask and tile number. A corner bit counts only together with both edges
// beside it, which leaves 47 of the 256 masks: 7 (1 + 2 + 4) is listed, 3 (1 + 2) is not. The
// position counts too, because BorderOrdinal returns it, so reordering the rows would change the
// border pictures. Mask 7 has tile 6 and ordinal 4.
constexpr std::array<std::array<int16_t, 2>, 47> kTiles = {{
    {0, 15},   {1, 14},   {4, 7},    {5, 44},   {7, 6},    {16, 11},  {17, 10},  {20, 40},
    {21, 39},  {23, 38},  {28, 3},   {29, 37},  {31, 2},   {64, 13},  {65, 32},  {68, 5},
    {69, 43},  {71, 41},  {80, 36},  {81, 47},  {84, 35},  {85, 31},  {87, 23},  {92, 34},
    {93, 27},  {95, 19},  {112, 9},  {113, 46}, {116, 33}, {117, 29}, {119, 21}, {124, 1},
    {125, 25}, {127, 17}, {193, 12}, {197, 42}, {199, 4},  {209, 45}, {213, 30}, {215, 22},
    {221, 26}, {223, 18}, {241, 8},  {245, 28}, {247, 20}, {253, 24}, {255, 0},
}};

// Tile number and ordinal by surviving mask, built once.
struct TileTables {
  int8_t tile[256];
  int8_t ordinal[256];
  TileTables() {
    std::fill(std::begin(tile), std::end(tile), int8_t(-1));
    std::fill(std::begin(ordinal), std::end(ordinal), int8_t(-1));
    for (size_t i = 0; i < kTiles.size(); ++i) {
      tile[kTiles[i][0]] = int8_t(kTiles[i][1]);
      ordinal[kTiles[i][0]] = int8_t(i);
    }
  }
};
const TileTables& Tables() {
  static const TileTables tables;
  return tables;
}

// Eight bytes a step: a window rebuild hashes every record it interns.
uint64_t HashBytes(const void* data, size_t size) {
  // Hashes the raw bytes, padding included, and Intern compares the same bytes. A difference in
  // padding alone would only cost a shared record, never mix up two different ones.
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint64_t hash = 1469598103934665603ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

// ---- Pools.

template <typename Record>
void SStateGame::ViewPool<Record>::Allocate(size_t capacity) {
  // Index 0 is kept as the blank record, hence one entry more than the capacity: with 100, the
  // usable indexes are 1 to 100. The storage may move, so older pointers into records are no
  // longer valid.
  records.assign(capacity + 1, Record{});
  used.clear();
  used.reserve(capacity);
  shared.assign(capacity + 1, 0);
  byHash.clear();
  byHash.reserve(capacity);
}

// Blanks the records without resizing, so the pointers in dungeonView stay good. Indexes held by
// cells must be reset to 0 afterwards, or Intern would take an old one for a private record and
// write into it.
template <typename Record>
void SStateGame::ViewPool<Record>::Empty() {
  std::fill(records.begin(), records.end(), Record{});
  used.clear();
  std::fill(shared.begin(), shared.end(), uint8_t(0));
  byHash.clear();
}

// Returns the index the cell should keep. A private record is reused even if the new contents
// could be shared; otherwise an equal shared record is looked up, and failing that the next unused
// one is taken. Shared records are never overwritten here, so a changed cell moves to another
// index and the old one stays taken until the pool is emptied.
template <typename Record>
uint16_t SStateGame::ViewPool<Record>::Intern(uint16_t current, bool shareable, const Record& record,
                                              bool& overflow) {
  // A private record is the cell's own: overwriting it touches no other cell.
  if (current != 0 && current < records.size() && shared[current] == 0) {
    records[current] = record;
    return current;
  }
  const uint64_t hash = HashBytes(&record, sizeof(Record));
  if (shareable) {
    auto [first, last] = byHash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      // Different records can have the same hash, so the bytes decide.
      if (std::memcmp(&records[it->second], &record, sizeof(Record)) == 0) return it->second;
    }
  }
  if (Full()) {
    // With no record left the cell gets the blank record 0, and the flag keeps a trace of it.
    overflow = true;
    return 0;
  }
  const auto index = static_cast<uint16_t>(used.size() + 1);
  records[index] = record;
  used.push_back(index);
  shared[index] = shareable ? 1 : 0;
  if (shareable) byHash.emplace(hash, index);
  return index;
}

template struct SStateGame::ViewPool<ViewFloor>;
template struct SStateGame::ViewPool<ViewObject>;
template struct SStateGame::ViewPool<ViewSide>;

// Sizes the records for a square window. The centre and side pools hold two records per cell
// because the ground and the layer above both draw on them: a 10 by 10 window gets 100 floors, 200
// centres and 200 sides. Piles and monsters are limited by kViewRecords instead.
void SStateGame::AllocateViewRecords() {
  const size_t count = size_t(windowSize) * size_t(windowSize);
  floorPool.Allocate(count);
  centrePool.Allocate(2 * count);
  sidePool.Allocate(2 * count);
  viewCells.assign(count, ViewCell{});
  for (ViewCell& cell : viewCells) cell.light = 256;
  viewUpperCells.assign(count, ViewUpperCell{});
  cellMapViews.assign(count, CellMapView{});
  pilePictures.assign(kViewRecords, ViewItemPile{});
  monsterViews.assign(kViewRecords, ViewMonster{});
  PointViewAtRecords();
}

// dungeonView carries raw pointers into this state's vectors, so this has to run again after one
// of them is reallocated.
void SStateGame::PointViewAtRecords() {
  dungeonView.gridWidth = dungeonView.gridHeight = static_cast<uint16_t>(windowSize);
  dungeonView.cells = viewCells.data();
  dungeonView.upperCells = viewUpperCells.data();
  dungeonView.floors = floorPool.records.data();
  dungeonView.objects = centrePool.records.data();
  dungeonView.sides = sidePool.records.data();
  dungeonView.itemPiles = pilePictures.data();
  dungeonView.monsters = monsterViews.data();
}

// Slot 0 means no display record and gives null, like a slot past the end.
ViewMonster* SStateGame::GetMonsterDisplay(uint16_t displaySlot) {
  if (displaySlot == 0 || displaySlot >= monsterViews.size()) return nullptr;
  return &monsterViews[displaySlot];
}

// ---- Connected tiles.

int32_t SStateGame::CornerRule(int32_t mask) {
  // Clears a corner bit unless all the bits it needs are set. With the bits of kTiles, 3 lacks
  // edge 4 and becomes 1, while 7 stays 7.
  for (int i = 0; i < 4; ++i) {
    const int32_t corner = SGame::diagonalBits[i], needs = SGame::diagonalMasks[i];
    if ((mask & corner) != 0 && (mask & needs) != needs) mask &= ~corner;
  }
  return mask;
}

int32_t SStateGame::TileOfMask(int32_t mask) {
  return Tables().tile[CornerRule(mask & 0xFF)];
}

// Gives the mask's position in kTiles, which serves as picture index in a border object: 0 for
// mask 0, 46 for mask 255.
int32_t SStateGame::BorderOrdinal(int32_t mask) {
  return Tables().ordinal[CornerRule(mask & 0xFF)];
}

// Tells which neighbours continue this surface. One counts if its floor or its ceiling has the
// same two objects and texture, so a floor joins a ceiling made of the same parts, or if this
// surface equals the default floor of the neighbour's map. A neighbour that GetCell doesn't find
// leaves its bit clear. BuildFloorRecord takes 255 to mean that the surface covers the whole cell.
int32_t SStateGame::SurfaceConnectionMask(bool ceiling, int32_t x, int32_t y) {
  const SMapCell* cell = GetCell(x, y);
  if (cell == nullptr) FATAL_ERROR("States/SStateGameFps", 2611);
  auto triple = [](const SMapCell& c, bool top) {
    return top ? std::array<uint16_t, 3>{c.section2Object, c.section2Object2, c.section2Texture}
               : std::array<uint16_t, 3>{c.section1Object, c.section1Object2, c.section1Texture};
  };
  const auto own = triple(*cell, ceiling);
  const SMapObject* object = ceiling ? cell->GetSection2Object() : cell->GetSection1Object();
  const SMediaVariant* texture = ceiling ? cell->GetSection2Texture() : cell->GetSection1Texture();
  int32_t mask = 0;
  for (int n = 0; n < 8; ++n) {
    const int32_t nx = x + SGame::neighbourDx[n];
    const int32_t ny = y + SGame::neighbourDy[n];
    const SMapCell* other = GetCell(nx, ny);
    if (other == nullptr) continue;
    bool alike = triple(*other, false) == own || triple(*other, true) == own;
    if (!alike) {
      const SDungeonMap* holder = GetMapAt(nx, ny);
      const SMapObject* defaultObject = holder != nullptr ? holder->floorObject : nullptr;
      const SMediaVariant* defaultTexture = holder != nullptr ? holder->floorTexture : nullptr;
      alike = object != nullptr && object == defaultObject && texture == defaultTexture;
    }
    if (alike) mask |= SGame::neighbourBits[n];
  }
  return CornerRule(mask);
}

// Finds the connected tile for a wall's section4 object. A neighbour joins if it holds a present
// wall with the same section4 pair, or if the layer above it holds a present texture centre made
// of that pair. LayerConnectionTile makes the matching test from above, so change both together or
// the join shows on one side only.
int32_t SStateGame::WallConnectionTile(int32_t x, int32_t y, const SMapCell& cell) {
  const SDungeonMap* holder = GetMapAt(x, y);
  int32_t mask = 0;
  for (int n = 0; n < 8; ++n) {
    const int32_t nx = x + SGame::neighbourDx[n];
    const int32_t ny = y + SGame::neighbourDy[n];
    const SMapCell* other = GetCell(nx, ny);
    if (other == nullptr) continue;
    const SDungeonMap* otherMap = GetMapAt(nx, ny);
    const SMapObject* centre = other->GetSection3Object();
    bool alike =
        other->section4Object != SMapCell::kNone && centre != nullptr && centre->kind == kViewKindWall &&
        SMapEntry::IsPresent(otherMap != nullptr && other->section3Entry != 0
                                 ? otherMap->FindEntryById(other->section3Entry)
                                 : nullptr) &&
        other->section4Object == cell.section4Object && other->section4Texture == cell.section4Texture;
    if (!alike) {
      const SMapCellLayer* layer = GetLayerCell(nx, ny);
      const SMapObject* layerCentre = layer != nullptr ? layer->GetSection3Object() : nullptr;
      alike = layerCentre != nullptr && layerCentre->kind == kKindTexture &&
              SMapEntry::IsPresent(otherMap != nullptr && layer->section3Entry != 0
                                       ? otherMap->FindEntryById(layer->section3Entry)
                                       : nullptr) &&
              layer->section3Object == cell.section4Object && layer->section3Texture == cell.section4Texture;
    }
    if (alike) mask |= SGame::neighbourBits[n];
  }
  (void)holder;
  return TileOfMask(mask);
}

// Matches by the section3 pair when the centre is a texture and by the section4 pair otherwise.
// Texture pieces also join ground walls in the neighbouring cells; wall pieces join only walls of
// the same layer.
int32_t SStateGame::LayerConnectionTile(int32_t x, int32_t y, const SMapCellLayer& layer) {
  const SMapObject* own = layer.GetSection3Object();
  const bool textureMode = own != nullptr && own->kind == kKindTexture;
  const uint16_t object = textureMode ? layer.section3Object : layer.section4Object;
  const uint16_t texture = textureMode ? layer.section3Texture : layer.section4Texture;
  int32_t mask = 0;
  for (int n = 0; n < 8; ++n) {
    const int32_t nx = x + SGame::neighbourDx[n];
    const int32_t ny = y + SGame::neighbourDy[n];
    const SMapCellLayer* other = GetLayerCell(nx, ny);
    const SMapCell* otherCell = GetCell(nx, ny);
    if (other == nullptr || otherCell == nullptr) continue;
    const SDungeonMap* otherMap = GetMapAt(nx, ny);
    auto present = [&](uint8_t id) {
      return SMapEntry::IsPresent(otherMap != nullptr && id != 0 ? otherMap->FindEntryById(id) : nullptr);
    };
    const SMapObject* centre = other->GetSection3Object();
    bool alike;
    if (textureMode) {
      alike = centre != nullptr && centre->kind == kKindTexture && present(other->section3Entry) &&
              other->section3Object == object && other->section3Texture == texture;
      const SMapObject* cellCentre = otherCell->GetSection3Object();
      alike = alike || (otherCell->section4Object != SMapCell::kNone && cellCentre != nullptr &&
                        cellCentre->kind == kViewKindWall && present(otherCell->section3Entry) &&
                        otherCell->section4Object == object && otherCell->section4Texture == texture);
    } else {
      alike = other->section4Object != SMapCellLayer::kNone && centre != nullptr &&
              centre->kind == kViewKindWall && present(other->section3Entry) &&
              other->section4Object == object && other->section4Texture == texture;
    }
    if (alike) mask |= SGame::neighbourBits[n];
  }
  return TileOfMask(mask);
}

// Picks a variant from 48 to 59 by the four straight neighbours, following on from the tile
// numbers 0 to 47. Walls and textures both count as occupied, and only the case of four occupied
// sides tells them apart.
int32_t SStateGame::TextureEdgeVariant(int32_t x, int32_t y) {
  bool wall[4] = {}, texture[4] = {}, occupied[4] = {};
  int32_t n = 0;
  for (int d = 0; d < 4; ++d) {
    const int32_t nx = x + kDirectionOffsets[d][0];
    const int32_t ny = y + kDirectionOffsets[d][1];
    const SMapCell* other = GetCell(nx, ny);
    const SMapObject* centre = other != nullptr ? other->GetSection3Object() : nullptr;
    if (centre == nullptr) continue;
    const SDungeonMap* holder = GetMapAt(nx, ny);
    if (!SMapEntry::IsPresent(holder != nullptr && other->section3Entry != 0
                                  ? holder->FindEntryById(other->section3Entry)
                                  : nullptr))
      continue;
    wall[d] = centre->kind == kViewKindWall;
    texture[d] = centre->kind == kKindTexture;
    occupied[d] = wall[d] || texture[d];
    if (occupied[d]) ++n;
  }
  // The names index arrays filled by d, so they must keep the order of kDirectionOffsets.
  enum { N, E, S, W };
  // Two neighbours meeting at a corner have their own number, such as 52 for N and W. Opposite
  // ones fall through to 48.
  if (n == 2) {
    if (occupied[N] && occupied[W]) return 52;
    if (occupied[S]) {
      if (occupied[W]) return 53;
      if (occupied[E]) return 54;
    }
    if (occupied[N] && occupied[E]) return 55;
  } else if (n == 3 && occupied[S]) {
    // South is occupied and one side is free: east gives 49, west 51, north 50. If south is the
    // free side, the result is 48.
    if (!occupied[E]) return 49;
    if (occupied[N]) return 51;
    return 50;
  } else if (n == 4) {
    // 56 to 59 stand for walls on two touching sides with textures opposite them; other mixes give
    // 48.
    if (wall[N] && texture[S]) {
      if (wall[E] && texture[W]) return 56;
      if (wall[W] && texture[E]) return 57;
    } else if (wall[S] && texture[N]) {
      if (wall[W] && texture[E]) return 58;
      if (wall[E] && texture[W]) return 59;
    }
  }
  return 48;
}

// ---- Building the records.

void SStateGame::LoadWindowPictures() {
  // Pictures load on first use; the records only name them.
  auto load = [](SMapObject* object) {
    if (object != nullptr && object->resourcesLoaded == 0) object->LoadResources();
  };
  for (size_t i = 0; i < cells.size(); ++i) {
    const SMapCell& cell = cells[i];
    for (SMapObject* object : {cell.GetSection1Object(), cell.GetSection1Object2(), cell.GetSection2Object(),
                               cell.GetSection2Object2(), cell.GetSection3Object(), cell.GetSection4Object()})
      load(object);
    const SMapCellLayer& layer = layerCells[i];
    load(layer.GetSection3Object());
    load(layer.GetSection4Object());
    for (int side = 0; side < 4; ++side) {
      load(cell.GetSideObject(side));
      load(cell.GetSideOverlayObject(side));
      load(layer.GetSideObject(side));
      load(layer.GetSideOverlayObject(side));
    }
  }
  // BuildFloorRecord falls back on a map's default floor, which no cell has to name, so the maps
  // are gone through as well.
  for (SDungeonMap* holder : sectionMaps) {
    if (holder == nullptr) continue;
    load(holder->floorObject);
    load(holder->ceilingObject);
  }
}

// Rebuilds the whole window. The pictures come first because the records ask the objects for their
// images. The pools are emptied before the first cell is built, and each cell drops its old
// indexes just before its own build, so Intern starts it afresh.
void SStateGame::InvalidateView() {
  if (map == nullptr || viewCells.size() != cells.size() || cells.empty()) return;
  LoadWindowPictures();
  floorPool.Empty();
  centrePool.Empty();
  sidePool.Empty();
  viewOverflow = false;
  rebuildingView = true;
  for (int32_t y = 0; y < windowSize; ++y) {
    for (int32_t x = 0; x < windowSize; ++x) {
      const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
      viewCells[at] = ViewCell{};
      viewCells[at].light = 256;
      // The build raises the cell's light in place, so 256 has to be there first. The returned
      // value also has the dark map's reduction applied.
      viewCells[at].light = BuildCellView(x, y);
      viewUpperCells[at] = ViewUpperCell{};
      BuildLayerView(x, y);
    }
  }
  rebuildingView = false;
  // Every record starts anew: the next tick lays the occupants out again and finds what the player
  // faces, as after a resume. The reloads after time passes (a camp, the inn, a voyage, the jail, the
  // hours) all come this way.
  occupantsMoved = true;
}

// Builds up to three stacked pictures, with slot 0 at the bottom. A ceiling with mask 255 hides
// everything below and goes in alone. Otherwise a floor with mask 255 is the base and the ceiling
// lies on it. Failing both, the map's default floor is the base, with the cell's floor and ceiling
// in the next slots. The cell must exist, as it is used without a null check.
uint16_t SStateGame::BuildFloorRecord(int32_t x, int32_t y) {
  SMapCell& cell = *GetCell(x, y);
  ViewCell& view = viewCells[size_t(y) * size_t(windowSize) + size_t(x)];
  const SMapObject* floor = cell.GetSection1Object();
  const SMapObject* ceiling = cell.GetSection2Object();
  ViewFloor record{};
  auto put = [&](int k, const SMapObject* object, uint16_t texture) {
    record.image[k] = object != nullptr ? object->ImageAt(0) : 0;
    record.variant[k] = texture;
  };
  auto border = [&](int k, const SMapObject* second, int32_t mask) {
    // The base in slot 0 has no border, so slot k uses mask[k - 1]. A floor in slot 1 with
    // neighbour mask 7 takes picture 4 of its second object.
    if (second != nullptr && k >= 1 && k <= 2) record.mask[k - 1] = second->ImageAt(BorderOrdinal(mask));
  };
  if (floor != nullptr && floor->kind == kViewKindWall) {
    put(0, floor, SMapObject::TextureValue(cell.section1Texture));
    // A floor of the wall kind makes a sunken cell with one picture. view.code isn't written on
    // this way out; after a reset it is still 0, which BuildCellView reads as plain.
    record.flags = ViewFloor::kSunken;
    return floorPool.Intern(view.floor, true, record, viewOverflow);
  }
  uint16_t code = kCodePlain;
  const int32_t mc = ceiling != nullptr ? SurfaceConnectionMask(true, x, y) : 0;
  const int32_t mf = floor != nullptr ? SurfaceConnectionMask(false, x, y) : 0;
  if (ceiling != nullptr && mc == 255) {
    put(0, ceiling, SMapObject::TextureValue(cell.section2Texture));
    code = ceiling->kind == kViewKindAnimatedSurface ? kCodeAnimated : kCodeCeiling;
  } else if (floor != nullptr && mf == 255) {
    put(0, floor, SMapObject::TextureValue(cell.section1Texture));
    if (floor->kind == kViewKindAnimatedSurface) code = kCodeAnimated;
    if (ceiling != nullptr) {
      put(1, ceiling, SMapObject::TextureValue(cell.section2Texture));
      border(1, cell.GetSection2Object2(), mc);
      code = ceiling->kind == kViewKindAnimatedSurface ? kCodeAnimated : kCodeCeiling;
    }
  } else {
    const SDungeonMap* holder = GetMapAt(x, y);
    const SMapObject* base = holder != nullptr ? holder->floorObject : nullptr;
    put(0, base, SMediaVariant::IndexOf(holder != nullptr ? holder->floorTexture : nullptr));
    if (base != nullptr && base->kind == kViewKindAnimatedSurface) code = kCodeAnimated;
    int k = 1;
    if (floor != nullptr) {
      put(k, floor, SMapObject::TextureValue(cell.section1Texture));
      border(k, cell.GetSection1Object2(), mf);
      code = floor->kind == kViewKindAnimatedSurface ? kCodeAnimated : kCodePlain;
      ++k;
    }
    if (ceiling != nullptr) {
      put(k, ceiling, SMapObject::TextureValue(cell.section2Texture));
      border(k, cell.GetSection2Object2(), mc);
      // The ceiling lies on top, so its code replaces the one set for the floor or the base.
      code = ceiling->kind == kViewKindAnimatedSurface ? kCodeAnimated : kCodeCeiling;
    }
  }
  view.code = code;
  return floorPool.Intern(view.floor, true, record, viewOverflow);
}

// Numbers a pile and refreshes its icons. The number stays with the pile, so a later call refills
// the same record instead of using up another. A result of 0 means that no pile is shown.
uint16_t SStateGame::NumberPile(SItemList& pile) {
  if (pile.viewNumber == 0) {
    // Past the last record the pile stays undrawn; a busy window reaches it in ordinary play.
    if (pileViewCounter >= kViewRecords) return 0;
    pile.viewNumber = pileViewCounter++;
  }
  if (pile.viewNumber >= kViewRecords) return 0;
  ViewItemPile& pictures = pilePictures[pile.viewNumber];
  pictures = ViewItemPile{};
  // A pile of 14 shows its first 10 items; with fewer, the remaining places stay blank.
  const int count = std::min(pile.Count(), 10);
  for (int i = 0; i < count; ++i) {
    const SItemEntry* entry = pile.GetEntry(i);
    pictures.image[i] = entry != nullptr && entry->type != nullptr ? entry->type->iconIndex : 0;
  }
  return pile.viewNumber;
}

// Adds what the neighbour in direction i shows toward this cell, provided it is a present wall.
// isPrivate is raised but never lowered, so one side with an entry makes the whole four-sided
// record private.
void SStateGame::FillCellSide(int32_t x, int32_t y, int32_t i, ViewSide& record, bool& isPrivate) {
  const int32_t nx = x + kDirectionOffsets[i][0];
  const int32_t ny = y + kDirectionOffsets[i][1];
  SMapCell* other = GetCell(nx, ny);
  if (other == nullptr) return;
  SDungeonMap* holder = GetMapAt(nx, ny);
  const SMapObject* centre = other->GetSection3Object();
  auto entryOf = [&](uint8_t id) {
    return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
  };
  if (centre == nullptr || centre->kind != kViewKindWall ||
      !SMapEntry::IsPresent(entryOf(other->section3Entry)))
    return;
  // The facing side is the opposite direction: direction 3 meets the neighbour's side 1, as (3 +
  // 2) % 4 = 1.
  const int d = (i + 2) % 4;
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  uint16_t& light = viewCells[at].light;
  if (SMapObject* overlay = other->GetSideOverlayObject(d))
    overlay->FillSideView(nullptr, other, d, record, light);
  SMapObject* object = other->GetSideObject(d);
  if (object == nullptr) return;
  SMapEntry* entry = nullptr;
  if (other->sideEntry[d] != 0) {
    // Set before the presence test, so the record is private even while the entry is absent.
    isPrivate = true;
    entry = entryOf(other->sideEntry[d]);
    if (!SMapEntry::IsPresent(entry)) return;
  }
  object->FillSideView(entry, other, d, record, light);
  if (object->kind == kViewKindShelf && entry != nullptr && entry->pileId != 0 && holder != nullptr) {
    if (SItemList* pile = holder->FindItemPileById(entry->pileId)) {
      const uint16_t number = NumberPile(*pile);
      record.shelf[i] = static_cast<uint16_t>((record.shelf[i] & 0x0FFF) | number);
    }
  }
}

// A creature's look loads its pictures when it first comes into a window; without them its sprite has
// no size and nothing is drawn.
static void LoadMonsterPictures(SGame* game, const SMonster& monster) {
  const SMonsterAppearance* look = monster.type != nullptr ? monster.type->appearance : nullptr;
  if (game == nullptr || look == nullptr || look->loaded != 0) return;
  // The looks belong to the world's table, which owns them unconst.
  const_cast<SMonsterAppearance*>(look)->LoadImages(*game);
}

// Rebuilds the ground view of one cell. The light reduced for a dark map is only returned, so the
// caller has to store it. The old indexes are handed to Intern, which lets a cell be rebuilt
// without emptying the pools. Without a map, or past the end of the window, the result is 256.
uint16_t SStateGame::BuildCellView(int32_t x, int32_t y) {
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  if (map == nullptr || at >= viewCells.size()) return 256;
  ViewCell& view = viewCells[at];
  SMapCell& cell = cells[at];
  CellMapView& mapView = cellMapViews[at];
  mapView = CellMapView{};
  ViewObject centre{};
  ViewSide side{};
  SDungeonMap* holder = GetMapAt(x, y);
  view.floor = BuildFloorRecord(x, y);
  mapView.ground = view.code != 0 ? view.code : kCodePlain;
  if (holder == nullptr) return view.light;
  // Centre.
  SMapObject* object = cell.GetSection3Object();
  SMapEntry* entry = cell.section3Entry != 0 ? holder->FindEntryById(cell.section3Entry) : nullptr;
  if (object != nullptr) {
    builtCellX = x;
    builtCellY = y;
  }
  if (object != nullptr && SMapEntry::IsPresent(entry)) {
    mapView.centre = CentreMapIcon(x, y, *object, entry);
    if (IsBuiltInCentre(cell)) {
      // The state's own object draws the centre's corner pictures; they take no connected tile.
      BuiltInObject().FillSectionView(entry, &cell, centre, view.light);
    } else {
      object->FillSectionView(entry, &cell, centre, view.light);
      // Tile numbers up to 59 fit in the low six bits of mode. The OR gives the right number only
      // if the object left those bits clear.
      if (object->kind == kViewKindWall && cell.section4Object != SMapCell::kNone)
        centre.mode = static_cast<uint8_t>(centre.mode | WallConnectionTile(x, y, cell));
      else if (object->kind == kKindTexture)
        centre.mode = static_cast<uint8_t>(centre.mode | TextureEdgeVariant(x, y));
    }
  }
  // Interned even when nothing was filled in, so a centre that has gone gives way to blank
  // contents. A centre with an entry isn't shared, so a change to that entry can't show in other
  // cells.
  view.centreObject = centrePool.Intern(view.centreObject, cell.section3Entry == 0, centre, viewOverflow);
  // Sides: what the neighbouring walls show toward this cell.
  bool isPrivate = false;
  for (int i = 0; i < 4; ++i) {
    FillCellSide(x, y, i, side, isPrivate);
    mapView.side[i] = SideMapIcon(x, y, i);
  }
  view.side = sidePool.Intern(view.side, !isPrivate, side, viewOverflow);
  // Occupants.
  for (int slot = 0; slot < 2; ++slot) {
    const uint16_t id = Occupant(cell, slot + 1);
    // The lookup takes a byte: without the limit, id 257 would be cut to 1 and find another
    // monster.
    SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
    if (monster == nullptr) {
      view.monster[slot] = 0;
      continue;
    }
    const SMapEntry* own = monster->entryId != 0 ? holder->FindEntryById(monster->entryId) : nullptr;
    if (!SMapEntry::IsPresent(own)) continue;
    // Past the last record the monster stays undrawn.
    if (monster->displaySlot == 0 || monster->displaySlot >= kViewRecords) {
      view.monster[slot] = 0;
      continue;
    }
    LoadMonsterPictures(game, *monster);
    // The record starts in the middle of the cell; laying the occupants out puts it in its place.
    ViewMonster& record = monsterViews[monster->displaySlot];
    record = ViewMonster{};
    record.x = record.z = 0x8000;
    if (monster->type != nullptr) monster->type->UpdateSprite(*holder, *monster);
    view.monster[slot] = monster->displaySlot;
  }
  // Item pile.
  view.pile = 0;
  if (cell.pileSlot != 0 && cell.pileSlot < 256) {
    if (SItemList* pile = holder->FindItemPileById(uint8_t(cell.pileSlot))) view.pile = NumberPile(*pile);
  }
  uint16_t light = view.light;
  // So 256 becomes 192 and 300 becomes 236, while a light already below 256 stays as it is.
  if ((holder->flags & kViewDarkMap) != 0 && light >= 256) light = static_cast<uint16_t>(light - 64);
  return light;
}

// Does for the layer above what BuildCellView does for the ground, without floor, occupants or
// items. The light goes straight into upperLight. A cell with no map of its own isn't skipped,
// since its neighbours may still show sides to it.
void SStateGame::BuildLayerView(int32_t x, int32_t y) {
  const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
  if (map == nullptr || at >= viewUpperCells.size()) return;
  ViewUpperCell& view = viewUpperCells[at];
  SMapCellLayer& layer = layerCells[at];
  SDungeonMap* holder = GetMapAt(x, y);
  view.upperLight = 256;
  ViewObject centre{};
  auto entryOf = [&](uint8_t id) {
    return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
  };
  SMapObject* object = layer.GetSection3Object();
  SMapEntry* entry = entryOf(layer.section3Entry);
  if (object != nullptr && SMapEntry::IsPresent(entry)) {
    object->FillLayerView(entry, &layer, centre, view.upperLight);
    if ((layer.section4Object != SMapCellLayer::kNone && object->kind == kViewKindWall) ||
        object->kind == kKindTexture)
      centre.mode = static_cast<uint8_t>(centre.mode | LayerConnectionTile(x, y, layer));
  }
  view.upperObject = centrePool.Intern(view.upperObject, layer.section3Entry == 0, centre, viewOverflow);
  ViewSide side{};
  for (int i = 0; i < 4; ++i) {
    const int32_t nx = x + kDirectionOffsets[i][0];
    const int32_t ny = y + kDirectionOffsets[i][1];
    SMapCellLayer* other = GetLayerCell(nx, ny);
    SMapCell* otherCell = GetCell(nx, ny);
    // The objects come from the layer, but the Fill calls are handed the ground cell, so both must
    // exist.
    if (other == nullptr || otherCell == nullptr) continue;
    SDungeonMap* otherMap = GetMapAt(nx, ny);
    auto otherEntry = [&](uint8_t id) {
      return otherMap != nullptr && id != 0 ? otherMap->FindEntryById(id) : nullptr;
    };
    const SMapObject* wall = other->GetSection3Object();
    if (wall == nullptr || wall->kind != kViewKindWall ||
        !SMapEntry::IsPresent(otherEntry(other->section3Entry)))
      continue;
    const int d = (i + 2) % 4;
    if (SMapObject* overlay = other->GetSideOverlayObject(d))
      overlay->FillSideOverlayView(nullptr, otherCell, d, side, view.upperLight);
    if (SMapObject* sideObject = other->GetSideObject(d)) {
      SMapEntry* sideEntry = otherEntry(other->sideEntry[d]);
      if (SMapEntry::IsPresent(sideEntry))
        sideObject->FillSideOverlayView(sideEntry, otherCell, d, side, view.upperLight);
    }
  }
  // Comes after the centre and sides, so the reduction is taken once from the finished light.
  if (holder != nullptr && (holder->flags & kViewDarkMap) != 0 && view.upperLight >= 256)
    view.upperLight = static_cast<uint16_t>(view.upperLight - 64);
  view.upperSide = sidePool.Intern(view.upperSide, true, side, viewOverflow);
}
