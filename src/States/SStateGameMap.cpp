// The map window: the cells around the player, where they come from and who stands in them.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SWorldList.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSound.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"

namespace {

// The game owns its map-object table; the context lends it for reading, the window loads and
// releases its pictures.
SMapObjects* MapObjectTableOf(SGame* game) {
  return game != nullptr ? const_cast<SMapObjects*>(SGameContext(game).MapObjects()) : nullptr;
}

constexpr int32_t kTile = SDungeonMap::kSurfaceSize;
constexpr uint8_t kMapKindWall = 5;
constexpr uint8_t kMapKindShelf = 17;

// Where an occupant stands, by case (alone, first or second of two, normal or wide) and the side
// facing the player (0 north, 1 west, 2 south, 3 east).
constexpr int32_t kOccupantX[5][4] = {{32768, 65000, 32768, 535},
                                      {20480, 65000, 45056, 535},
                                      {45056, 64000, 20480, 1535},
                                      {14480, 65000, 51056, 535},
                                      {51056, 64000, 14480, 1535}};
// Rows and columns match kOccupantX. Column 0 serves a cell north of the player, so its y near
// 65000 puts the occupant at the southern edge, the one nearest the player. Seen from side 1 a
// pair splits along y, the first at 45056 and the second at 20480; side 3 swaps them, so the first
// stays on the viewer's left.
constexpr int32_t kOccupantY[5][4] = {{65000, 32768, 535, 32768},
                                      {65000, 45056, 535, 20480},
                                      {64000, 20480, 1535, 45056},
                                      {65000, 51056, 535, 14480},
                                      {64000, 14480, 1535, 51056}};

// The neighbours tried when a monster cannot stand in its own cell.
constexpr int32_t kMapNeighbours[8][2] = {{1, -1}, {0, -1}, {1, 1}, {-1, -1},
                                          {-1, 0}, {0, 1},  {1, 0}, {-1, 1}};

// The explored cone by facing code: three depths of five columns, column-major.
constexpr int8_t kCone[4][15][2] = {
    {{0, -1},
     {0, -2},
     {0, -3},
     {-1, -1},
     {-1, -2},
     {-1, -3},
     {1, -1},
     {1, -2},
     {1, -3},
     {0, 0},
     {-2, -2},
     {-2, -3},
     {0, 0},
     {2, -2},
     {2, -3}},
    {{-1, 0},
     {-2, 0},
     {-3, 0},
     {-1, -1},
     {-2, -1},
     {-3, -1},
     {-1, 1},
     {-2, 1},
     {-3, 1},
     {0, 0},
     {-2, -2},
     {-3, -2},
     {0, 0},
     {-2, 2},
     {-3, 2}},
    {{0, 1},
     {0, 2},
     {0, 3},
     {1, 1},
     {1, 2},
     {1, 3},
     {-1, 1},
     {-1, 2},
     {-1, 3},
     {0, 0},
     {2, 2},
     {2, 3},
     {0, 0},
     {-2, 2},
     {-2, 3}},
    {{1, 0},
     {2, 0},
     {3, 0},
     {1, 1},
     {2, 1},
     {3, 1},
     {1, -1},
     {2, -1},
     {3, -1},
     {0, 0},
     {2, 2},
     {3, 2},
     {0, 0},
     {2, -2},
     {3, -2}},
};

// An object counts unless its entry exists and is not released.
bool IsEntryIdPresent(const SDungeonMap* source, uint8_t entryId) {
  if (entryId == 0 || source == nullptr) return true;
  const SMapEntry* entry = source->FindEntryById(entryId);
  return entry == nullptr || (entry->flags & SMapEntry::kFlagReleased) != 0;
}

}  // namespace

// The two places share one 32-bit word, the first in the low half and the second in the high. A
// value of 0x00050003 holds monster 3 in place 1 and monster 5 in place 2; 0 means empty.
uint16_t SStateGame::Occupant(const SMapCell& cell, int slot) {
  return static_cast<uint16_t>(slot == 1 ? cell.occupantSlots & 0xFFFF : cell.occupantSlots >> 16);
}

void SStateGame::SetOccupant(SMapCell& cell, int slot, uint16_t id) {
  if (slot == 1)
    cell.occupantSlots = (cell.occupantSlots & 0xFFFF0000u) | id;
  else
    cell.occupantSlots = (cell.occupantSlots & 0xFFFFu) | (uint32_t(id) << 16);
}

// On the surface the window is a full tile with a strip of radius cells around it, cut into nine
// sections: the middle one is the player's map, the rest are edges of its neighbours. Column 0
// reads from kTile - r and lands at window x 0; column 2 reads from 0 and lands at r + kTile.
// GetSectionIndex takes its borders from windowSize, so size must be kTile + 2 * radius for the
// two to agree.
void SStateGame::BuildWindowTables(int32_t drawDistance, int32_t size) {
  radius = std::clamp(drawDistance, Preferences::kLeastDrawDistance, Preferences::kLargestDrawDistance);
  windowSize = size;
  const int32_t r = radius;
  const int32_t source[3] = {kTile - r, 0, 0};
  const int32_t extent[3] = {r, kTile, r};
  const int32_t place[3] = {0, r, r + kTile};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      sections[row * 3 + column] = WindowSection{column - 1,     row - 1,     source[column], source[row],
                                                 extent[column], extent[row], place[column],  place[row]};
    }
  }
}

void SStateGame::AllocateWindow() {
  const size_t count = size_t(windowSize) * size_t(windowSize);
  cells.assign(count, SMapCell());
  layerCells.assign(count, SMapCellLayer());
  ClearWindow();
  AllocateViewRecords();
}

void SStateGame::FreeWindow() {
  // Swapping with an empty vector gives the memory back, which clear() need not do; afterwards
  // GetCell and GetLayerCell return null.
  std::vector<SMapCell>().swap(cells);
  std::vector<SMapCellLayer>().swap(layerCells);
}

void SStateGame::ClearWindow() {
  for (SMapCell& cell : cells) cell.Clear();
  for (SMapCellLayer& layer : layerCells) layer.Clear();
}

// Cells lie row by row, so the index is y * windowSize + x. Null is the usual answer past the
// window's edge, and the flights and line searches end on it. The empty test matters because
// windowSize can be set before the cells exist.
SMapCell* SStateGame::GetCell(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= windowSize || y >= windowSize || cells.empty()) return nullptr;
  return &cells[size_t(y) * size_t(windowSize) + size_t(x)];
}

SMapCellLayer* SStateGame::GetLayerCell(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= windowSize || y >= windowSize || layerCells.empty()) return nullptr;
  return &layerCells[size_t(y) * size_t(windowSize) + size_t(x)];
}

// Sections count row by row from the north-west, with 4 as the player's own tile: x under radius
// and y in the middle gives 3 * 1 + 0 = 3. Coordinates outside the window fall into an outer
// section, so the result is a valid index for them too.
int32_t SStateGame::GetSectionIndex(int32_t x, int32_t y) const {
  auto group = [&](int32_t v) { return v < radius ? 0 : v < windowSize - radius ? 1 : 2; };
  return 3 * group(y) + group(x);
}

// In a dungeon the one map answers for any coordinates. On the surface the result is null where
// LoadWindow found no neighbour, so callers have to allow for an existing cell without a map.
SDungeonMap* SStateGame::GetMapAt(int32_t x, int32_t y) const {
  if (surfaceWindow == 0) return map;
  return sectionMaps[GetSectionIndex(x, y)];
}

bool SStateGame::FindWindowMap(const SDungeonMap* candidate) const {
  if (candidate == nullptr) return false;
  if (surfaceWindow == 0) return candidate == map;
  return std::find(std::begin(sectionMaps), std::end(sectionMaps), candidate) != std::end(sectionMaps);
}

int32_t SStateGame::WindowToMapX(int32_t x, int32_t y) const {
  if (surfaceWindow == 0) return x;
  const WindowSection& s = sections[GetSectionIndex(x, y)];
  return s.sourceX + x - s.windowX;
}

int32_t SStateGame::WindowToMapY(int32_t x, int32_t y) const {
  if (surfaceWindow == 0) return y;
  const WindowSection& s = sections[GetSectionIndex(x, y)];
  return s.sourceY + y - s.windowY;
}

// Makes the same shift as WindowToMapX and WindowToMapY do on the surface, without looking at
// surfaceWindow: radius - 1 becomes kTile - 1, radius becomes 0, and in a full-sized window radius
// + kTile becomes 0 again.
void SStateGame::WindowToTileCoords(int32_t& x, int32_t& y) const {
  auto convert = [&](int32_t v) {
    if (v < radius) return v - radius + kTile;
    if (v < windowSize - radius) return v - radius;
    return v - radius - kTile;
  };
  x = convert(x);
  y = convert(y);
}

const char* SStateGame::GetMapNameAt(int32_t x, int32_t y) const {
  const SDungeonMap* holder = GetMapAt(x, y);
  return holder != nullptr ? holder->name.c_str() : nullptr;
}

// The reverse of WindowToMapX and WindowToMapY, but a true result does not promise a cell. Dungeon
// coordinates pass through unchanged and the player's tile is just shifted by radius, both without
// a range check, so callers still test GetCell for null. A neighbour is checked: a position
// outside the strip shown in the window gives false.
bool SStateGame::MapToWindow(const SDungeonMap* source, int32_t mapX, int32_t mapY, int32_t& x,
                             int32_t& y) const {
  if (source == nullptr) return false;
  if (!source->IsSurfaceTile()) {
    x = mapX;
    y = mapY;
    return true;
  }
  if (source == map) {
    x = mapX + radius;
    y = mapY + radius;
    return true;
  }
  for (int i = 0; i < 9; ++i) {
    const WindowSection& s = sections[i];
    if (sectionMaps[i] != source || mapX < s.sourceX || mapX >= s.sourceX + s.width || mapY < s.sourceY ||
        mapY >= s.sourceY + s.height)
      continue;
    // Column kTile - 1 of the western neighbour lands at 0 + (kTile - 1) - (kTile - radius) =
    // radius - 1, right beside the player's tile.
    x = s.windowX + mapX - s.sourceX;
    y = s.windowY + mapY - s.sourceY;
    return true;
  }
  return false;
}

// Ids are local to one map, so the window position decides which map the id is looked up in, and
// id 0 stands for no object. FindItemList and FindMonster follow the same pattern. Asking in a
// dungeon window without a loaded map is a fatal error.
SMapEntry* SStateGame::FindMapObject(int32_t x, int32_t y, uint8_t id) const {
  if (surfaceWindow == 0 && map == nullptr) FATAL_ERROR("States/SStateGameMap", 310);
  const SDungeonMap* holder = GetMapAt(x, y);
  return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
}

SItemList* SStateGame::FindItemList(int32_t x, int32_t y, uint8_t id) const {
  if (surfaceWindow == 0 && map == nullptr) FATAL_ERROR("States/SStateGameMap", 334);
  const SDungeonMap* holder = GetMapAt(x, y);
  return holder != nullptr && id != 0 ? holder->FindItemPileById(id) : nullptr;
}

SMonster* SStateGame::FindMonster(int32_t x, int32_t y, uint8_t id) const {
  if (surfaceWindow == 0 && map == nullptr) FATAL_ERROR("States/SStateGameMap", 358);
  const SDungeonMap* holder = GetMapAt(x, y);
  return holder != nullptr && id != 0 ? holder->FindMonsterById(id) : nullptr;
}

SMapCell* SStateGame::GetFacingCell(int32_t direction, int32_t& x, int32_t& y, int32_t& side,
                                    SDungeonMap*& cellMap) {
  // A direction outside 0 to 3 asks for the one the player faces. x, y and side are filled in even
  // when the cell is outside the window and null is returned.
  if (direction < 0 || direction > 3) direction = int32_t(DirectionOfAngle(facing));
  x = cellX + kDirectionOffsets[direction][0];
  y = cellY + kDirectionOffsets[direction][1];
  side = (direction + 2) % 4;
  SMapCell* cell = GetCell(x, y);
  cellMap = cell != nullptr ? GetMapAt(x, y) : nullptr;
  return cell;
}

// Compares addresses, so the pointer has to come from this window's cells; a copy of the cell does
// not match. When the player's position is outside the window, null counts as the player's cell,
// as GetCell would return it there.
bool SStateGame::IsPlayerCell(const SMapCell* cell) const {
  if (cellX < 0 || cellY < 0 || cellX >= windowSize || cellY >= windowSize || cells.empty())
    return cell == nullptr;
  return cell == &cells[size_t(cellY) * size_t(windowSize) + size_t(cellX)];
}

bool SStateGame::IsCellExplored(int32_t x, int32_t y) const {
  const SDungeonMap* holder = GetMapAt(x, y);
  if (holder == nullptr) return false;
  return holder->IsCellExplored(WindowToMapX(x, y), WindowToMapY(x, y));
}

void SStateGame::GetObjectWindowPosition(const SDungeonMap* source, const SMapEntry* entry, int32_t& x,
                                         int32_t& y) const {
  x = y = 0;
  if (source == nullptr || entry == nullptr) return;
  const SMonster* monster = source->FindMonsterOfEntry(*entry);
  if (monster == nullptr) return;
  x = monster->x;
  y = monster->y;
  if (source->IsSurfaceTile()) MapToWindow(source, monster->x, monster->y, x, y);
}

// Looks through the first layer's centre and four sides, then the same in the second layer, and
// stops at the first match. A side of -1 means the centre. An entry whose position is outside the
// window returns early with layer 1 and side -1.
void SStateGame::LocateMapObject(const SDungeonMap* source, const SMapEntry* entry, int32_t& x, int32_t& y,
                                 int32_t& side, int32_t& layer) {
  side = -1;
  layer = 1;
  x = y = 0;
  if (source == nullptr || entry == nullptr) return;
  x = entry->x;
  y = entry->y;
  if (source->IsSurfaceTile() && !MapToWindow(source, entry->x, entry->y, x, y)) return;
  const SMapCell* cell = GetCell(x, y);
  const SMapCellLayer* second = GetLayerCell(x, y);
  if (cell == nullptr || second == nullptr) return;
  if (cell->section3Entry == entry->id) return;
  for (int i = 0; i < 4; ++i) {
    if (cell->sideEntry[i] == entry->id) {
      side = i;
      return;
    }
  }
  layer = 2;
  if (second->section3Entry == entry->id) return;
  for (int i = 0; i < 4; ++i) {
    if (second->sideEntry[i] == entry->id) {
      side = i;
      return;
    }
  }
}

SMapObject* SStateGame::GetMapObjectMedia(const SDungeonMap* source, const SMapEntry* entry) {
  int32_t x = 0, y = 0, side = -1, layer = 1;
  LocateMapObject(source, entry, x, y, side, layer);
  const SMapCell* cell = GetCell(x, y);
  const SMapCellLayer* second = GetLayerCell(x, y);
  if (cell == nullptr || second == nullptr) return nullptr;
  if (layer == 1) return side < 0 ? cell->GetSection3Object() : cell->GetSideObject(side);
  return side < 0 ? second->GetSection3Object() : second->GetSideObject(side);
}

// ---- Loading

void SStateGame::LoadWindow() {
  // The order below matters: the old window is emptied, the maps fill it, resources are chosen
  // from what it then holds, and townsfolk, positions and lights follow. Without a current map the
  // method ends early with an empty window.
  std::fill(std::begin(sectionMaps), std::end(sectionMaps), nullptr);
  if (game != nullptr) world = SGameContext(game).CurrentWorld();
  map = world != nullptr ? world->currentMap : nullptr;
  surfaceWindow = map != nullptr && map->IsSurfaceTile() ? 1 : 0;
  monsterViewCounter = pileViewCounter = 1;
  CollectAnimatedSurfaces();
  ClearWindow();
  // Only what the new window names stays needed; the ambient objects keep their sounds, so they are
  // marked after the sounds are cleared.
  if (game != nullptr) {
    for (SSound* sound : SGameContext(game).Sounds().entries)
      if (sound->lazy == 0) sound->needed = 0;
  }
  if (SMapObjects* objects = MapObjectTableOf(game)) objects->MarkAmbientObjects();
  if (map == nullptr) return;
  townsfolk.clear();
  if (surfaceWindow != 0) {
    for (int i = 0; i < 9; ++i) {
      SDungeonMap* section = i == 4 ? map : world->FindNeighbourMap(sections[i].dx, sections[i].dy);
      sectionMaps[i] = section;
      if (section == nullptr) continue;
      SExplorationHost* previous = section->exploration;
      // The map has this window as its exploration host just while it loads; the host it had
      // before is put back afterwards.
      section->exploration = this;
      const WindowSection& s = sections[i];
      section->LoadSurfaceTile(s.sourceX, s.sourceY, s.width, s.height, s.windowX, s.windowY, cells.data(),
                               layerCells.data(), windowSize);
      section->exploration = previous;
    }
  } else {
    std::fill(std::begin(sectionMaps), std::end(sectionMaps), map);
    SExplorationHost* previous = map->exploration;
    map->exploration = this;
    // The map's own grid is width x height; the window is wider, so copy row by row.
    std::vector<SMapCell> own(size_t(map->width) * size_t(map->height));
    std::vector<SMapCellLayer> ownLayers(own.size());
    // The map places its occupants while it reads; they wait until the cells are in the window.
    deferPlacement = true;
    map->LoadDungeonCells(own.data(), ownLayers.data());
    deferPlacement = false;
    map->exploration = previous;
    const int32_t rows = std::min(map->height, windowSize);
    const int32_t columns = std::min(map->width, windowSize);
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        // Rows have different lengths on the two sides: with a map 20 wide and a window 30 wide,
        // cell (3, 2) moves from 43 to 63. What does not fit in the window is left out.
        const size_t from = size_t(y) * size_t(map->width) + size_t(x);
        const size_t to = size_t(y) * size_t(windowSize) + size_t(x);
        cells[to] = own[from];
        layerCells[to] = ownLayers[from];
      }
    }
    // Occupants go in after the copy, which overwrites whole cells and would wipe them out. The
    // lists are emptied below so that the next load does not place these pointers again.
    for (SMonster* monster : deferredMonsters) PlaceMonsterAt(*map, *monster, monster->x, monster->y);
    for (SItemList* pile : deferredPiles) PlaceItemListAt(*map, *pile, pile->x, pile->y);
    deferredMonsters.clear();
    deferredPiles.clear();
  }
  // Has to follow the placing of monsters, since it reads the occupants to find the looks in use,
  // and precede the sound loading, which goes by the needed marks.
  UpdateMapResources();
  if (game != nullptr) {
    for (SSound* sound : SGameContext(game).Sounds().entries)
      if (sound->lazy == 0 && sound->needed != 0) sound->Load();
  }
  loadingWindow = true;
  UpdateSky(true);
  loadingWindow = false;
  InvalidateView();
  if (surfaceWindow != 0) {
    // Keeps the player inside the middle section, radius to windowSize - radius - 1, so that the
    // section at the player's cell is index 4. UpdateOccupantPositions below starts from this
    // cell.
    cellX = std::clamp(cellX, radius, windowSize - radius - 1);
    cellY = std::clamp(cellY, radius, windowSize - radius - 1);
  }
  UpdateOccupantPositions();
  // The lights of the new window burn at once rather than at the next light tick.
  UpdateLights(true, true);
  AnimateLightSources(true, true);
  if (surfaceWindow != 0) world->SetPartyPosition(*map, cellX, cellY, int32_t(gameMinutes), radius);
  UpdateShelter();
}

void SStateGame::UpdateMapResources() {
  // Works in three passes: mark what the window uses, release what is loaded but not marked, then
  // load what is marked but not loaded. Swapping the first two would release by marks that are not
  // complete.
  auto mark = [](SMapObject* object) {
    if (object != nullptr) object->MarkSounds();
  };
  if (surfaceWindow != 0) {
    for (SDungeonMap* section : sectionMaps)
      if (section != nullptr) mark(section->floorObject);
    if (world != nullptr) mark(world->defaultFloorObject);
  } else if (map != nullptr) {
    mark(map->floorObject);
    mark(map->ceilingObject);
  }
  for (const SMapCell& cell : cells) cell.MarkObjectsUsed();
  for (const SMapCellLayer& layer : layerCells) layer.MarkObjectsUsed();
  SMapObjects* objects = MapObjectTableOf(game);
  // The table is reached through the game, so past this point game is not null and can be
  // dereferenced below.
  if (objects == nullptr) return;
  // The looks of the monsters placed in the window are needed, with their sounds.
  std::unordered_set<const SMonsterAppearance*> needed;
  for (size_t i = 0; i < cells.size(); ++i) {
    const SMapCell& cell = cells[i];
    const SDungeonMap* holder = GetMapAt(int32_t(i % size_t(windowSize)), int32_t(i / size_t(windowSize)));
    for (int slot = 1; slot <= 2 && holder != nullptr; ++slot) {
      const uint16_t id = Occupant(cell, slot);
      // Occupants are 16 bits wide but the lookup takes 8, so larger ids are turned away first;
      // 259 would otherwise be looked up as 3.
      const SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
      if (monster == nullptr || monster->type == nullptr || monster->type->appearance == nullptr) continue;
      if (needed.insert(monster->type->appearance).second) monster->type->appearance->MarkSounds(*game);
    }
  }
  // Release first, so an object linked to a needed one is loaded again with it. The looks to release
  // are those of the world's other monsters; the looks belong to the game's table, which owns them
  // unconst.
  for (SMapObject* object : objects->objects)
    if (object->resourcesLoaded != 0 && object->soundsMarked == 0) object->UnloadResources();
  if (world != nullptr) {
    for (const auto& level : world->maps) {
      for (const auto& monster : level->monsters) {
        const SMonsterAppearance* look = monster->type != nullptr ? monster->type->appearance : nullptr;
        if (look != nullptr && look->loaded != 0 && needed.count(look) == 0)
          const_cast<SMonsterAppearance*>(look)->RebindImages(*game);
      }
    }
  }
  for (SMapObject* object : objects->objects) {
    if (object->soundsMarked == 0) continue;
    if (object->resourcesLoaded == 0) object->LoadResources();
    // A needed object that stayed loaded keeps what is drawn with it loaded too.
    SMapObject* linked = object->linkedName != nullptr ? objects->Find(object->linkedName) : nullptr;
    if (linked != nullptr && linked->resourcesLoaded == 0) linked->LoadResources();
  }
  for (const SMonsterAppearance* look : needed)
    if (look->loaded == 0) const_cast<SMonsterAppearance*>(look)->LoadImages(*game);
}

// With false it applies the sky settings and leaves the population and its numbers alone. With
// true the townsfolk are placed first and numbered last, since NumberViewEntities goes by the
// occupants it finds in the cells.
void SStateGame::UpdateSky(bool rebuildTownsfolk) {
  ApplySkySettings();
  if (rebuildTownsfolk && map != nullptr) {
    // By day the townsfolk already in the window walk on and only the missing are placed: taking
    // everyone out at each refresh would restart every walk. At night only those abroad stay.
    if (surfaceWindow != 0 && IsNight()) {
      RemoveTownsfolk(!loadingWindow);  // a reload keeps the walkers' saved positions
      PlaceNightTownsfolk();
    } else {
      PlaceDayTownsfolk();
    }
  }
  if (!rebuildTownsfolk) return;
  RebuildTownsfolk();
  // Only a new population is numbered anew: the view cells keep the numbers they were built with.
  NumberViewEntities();
}

// Past the last record an entity keeps number 0 and is not drawn; a busy window reaches it.
uint16_t SStateGame::NextViewNumber(uint16_t& counter) {
  if (counter >= kViewRecords) return 0;
  return counter++;
}

uint16_t SStateGame::NextMonsterDisplaySlot() {
  return NextViewNumber(monsterViewCounter);
}

void SStateGame::NumberViewEntities() {
  // Numbers are given afresh row by row from the window's north-west corner, both places of a cell
  // in order, so the later rows are the ones left without when records run short.
  monsterViewCounter = pileViewCounter = 1;
  auto next = [](uint16_t& counter) { return NextViewNumber(counter); };
  // Before the window is allocated there is nothing to number.
  if (GetCell(0, 0) == nullptr) return;
  for (int32_t y = 0; y < windowSize; ++y) {
    for (int32_t x = 0; x < windowSize; ++x) {
      SMapCell& cell = *GetCell(x, y);
      SDungeonMap* holder = GetMapAt(x, y);
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(cell, slot);
        if (id == 0) continue;
        SMonster* monster = holder != nullptr && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        // The window and its map must agree: an occupant id without a monster in the map is a
        // fatal error, not something to skip.
        if (monster == nullptr) FATAL_ERROR("States/SStateGameMap", 2012);
        monster->displaySlot = next(monsterViewCounter);
      }
      if (cell.pileSlot != 0) {
        SItemList* pile = holder != nullptr && cell.pileSlot < 256
                              ? holder->FindItemPileById(uint8_t(cell.pileSlot))
                              : nullptr;
        if (pile == nullptr) FATAL_ERROR("States/SStateGameMap", 2024);
        pile->viewNumber = next(pileViewCounter);
      }
      const SMapObject* centre = cell.GetSection3Object();
      if (centre == nullptr || centre->kind != kMapKindWall || holder == nullptr) continue;
      // Shelves on a wall's sides hold their pile through the map entry rather than through
      // pileSlot, so they are looked for separately but draw on the same counter. Here a missing
      // pile is passed over.
      for (int side = 0; side < 4; ++side) {
        const SMapObject* object = cell.GetSideObject(side);
        if (cell.sideEntry[side] == 0 || object == nullptr || object->kind != kMapKindShelf) continue;
        const SMapEntry* entry = holder->FindEntryById(cell.sideEntry[side]);
        if (entry == nullptr || entry->pileId == 0) continue;
        if (SItemList* pile = holder->FindItemPileById(entry->pileId))
          pile->viewNumber = next(pileViewCounter);
      }
    }
  }
}

// The two unnamed coordinates are ignored; the monster's own x and y decide. During a dungeon load
// the monster is just remembered, because the window's cells are not filled yet.
void SStateGame::PlaceMonster(SMonster& monster, SDungeonMap& source, int32_t, int32_t) {
  if (deferPlacement) {
    deferredMonsters.push_back(&monster);
    return;
  }
  // One already in its cell stays where it is: placing the townsfolk again by day must not take the
  // walkers out of their walks, nor put anyone in the window twice.
  int32_t x = 0, y = 0;
  const SMapCell* cell = MapToWindow(&source, monster.x, monster.y, x, y) ? GetCell(x, y) : nullptr;
  if (cell != nullptr && (Occupant(*cell, 1) == monster.id || Occupant(*cell, 2) == monster.id)) return;
  PlaceMonsterAt(source, monster, monster.x, monster.y);
}

void SStateGame::PlaceItemList(SItemList& pile, SDungeonMap& source, int32_t, int32_t) {
  if (deferPlacement)
    deferredPiles.push_back(&pile);
  else
    PlaceItemListAt(source, pile, pile.x, pile.y);
}

// A cell takes one pile. True also covers a position the window does not show, where there is
// nothing to place; false means the cell is taken or missing, and the pile's position is then set
// to kNone.
bool SStateGame::PlaceItemListAt(SDungeonMap& source, SItemList& pile, int32_t mapX, int32_t mapY) {
  int32_t x = 0, y = 0;
  if (!MapToWindow(&source, mapX, mapY, x, y)) return true;
  SMapCell* cell = GetCell(x, y);
  if (cell != nullptr && cell->pileSlot == 0) {
    cell->pileSlot = pile.id;
    pile.x = uint8_t(mapX);
    pile.y = uint8_t(mapY);
    return true;
  }
  pile.x = pile.y = SMapBounds::kNone;
  return false;
}

bool SStateGame::IsCentreObjectBlocking(const SDungeonMap& source, const SMapCell& cell) const {
  return source.IsCentreBlocking(cell);
}

SMapCell* SStateGame::GetMonsterFreeCell(const SDungeonMap& source, int32_t x, int32_t y) {
  SMapCell* cell = GetCell(x, y);
  if (cell == nullptr || IsCentreObjectBlocking(source, *cell)) return nullptr;
  if (Occupant(*cell, 1) != 0 && Occupant(*cell, 2) != 0) return nullptr;
  return cell;
}

// Tries the monster's own cell, first place before second, unless the player stands there, then
// the eight neighbours. A position MapToWindow cannot convert gives true with nothing changed.
// False means the cell is missing or no place was found, and the monster keeps its old x and y.
bool SStateGame::PlaceMonsterAt(SDungeonMap& source, SMonster& monster, int32_t mapX, int32_t mapY) {
  int32_t x = 0, y = 0;
  if (!MapToWindow(&source, mapX, mapY, x, y)) return true;
  SMapCell* cell = GetCell(x, y);
  if (cell == nullptr) return false;
  if (!(x == cellX && y == cellY)) {
    for (int slot = 1; slot <= 2; ++slot) {
      if (Occupant(*cell, slot) != 0) continue;
      SetOccupant(*cell, slot, monster.id);
      monster.x = mapX;
      monster.y = mapY;
      return true;
    }
  }
  Random* draw = random != nullptr ? random : game != nullptr ? SGameContext(game).GetRandom() : nullptr;
  // A random start varies which neighbour is taken: with start 6 the order is 6, 7, 0, 1 and on to
  // 5. Without a random source it starts at 0.
  const int32_t start = draw != nullptr ? draw->Next(8) : 0;
  for (int i = 0; i < 8; ++i) {
    const int32_t* offset = kMapNeighbours[(start + i) % 8];
    const int32_t nx = x + offset[0], ny = y + offset[1];
    // The neighbour must belong to the same map, because the monster's id is looked up in the map
    // its cell belongs to. It also lets the same offset apply to window and map coordinates below.
    if (GetCell(nx, ny) == nullptr || GetMapAt(nx, ny) != &source) continue;
    SMapCell* free = GetMonsterFreeCell(source, nx, ny);
    if (free == nullptr) continue;
    SetOccupant(*free, Occupant(*free, 1) == 0 ? 1 : 2, monster.id);
    monster.x = mapX + offset[0];
    monster.y = mapY + offset[1];
    return true;
  }
  return false;
}

void SStateGame::RemoveMonster(SDungeonMap& source, SMonster& monster) {
  int32_t x = 0, y = 0;
  if (!MapToWindow(&source, monster.x, monster.y, x, y)) return;
  if (SMapCell* cell = GetCell(x, y)) {
    if (Occupant(*cell, 1) == monster.id) {
      // The second occupant moves up, so a cell that still holds someone has its first place
      // filled. MissileHitsMonster looks at that place alone.
      SetOccupant(*cell, 1, Occupant(*cell, 2));
      SetOccupant(*cell, 2, 0);
    } else if (Occupant(*cell, 2) == monster.id) {
      SetOccupant(*cell, 2, 0);
    }
  }
  if (monster.type != nullptr && monster.type->category == SMonsterType::kCategoryPerson)
    ForgetTownsperson(monster);
  else
    DeleteActiveMonsterEntry(monster);
}

SItemList* SStateGame::CreateItemPileAt(int32_t x, int32_t y) {
  if (map == nullptr) return nullptr;
  // Piles are created on the player's own map alone. On the surface x = radius - 1 becomes -1,
  // which lies in a neighbour's strip and outside the player's tile.
  const int32_t mapX = surfaceWindow != 0 ? x - radius : x;
  const int32_t mapY = surfaceWindow != 0 ? y - radius : y;
  if (!map->Bounds().Contains(mapX, mapY)) return nullptr;
  SItemList* pile = map->NewItemPile();
  if (pile == nullptr) return nullptr;
  PlaceItemListAt(*map, *pile, mapX, mapY);
  return pile;
}

void SStateGame::UpdateOccupantPositions() {
  const int32_t top = std::max(0, cellY - radius), bottom = std::min(windowSize - 1, cellY + radius);
  const int32_t left = std::max(0, cellX - radius), right = std::min(windowSize - 1, cellX + radius);
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      const SMapCell& cell = *GetCell(x, y);
      const SDungeonMap* holder = GetMapAt(x, y);
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = Occupant(cell, slot);
        if (id == 0 || id > 255) continue;
        SMonster* monster = holder->FindMonsterById(uint8_t(id));
        if (monster == nullptr || monster->actionTimer > 5) continue;
        if (monster->type != nullptr && monster->type->category == SMonsterType::kCategoryPerson &&
            (monster->type->flags & 0x10) == 0)
          continue;
        ViewMonster* display = GetMonsterDisplay(monster->displaySlot);
        if (display == nullptr) continue;
        // The first place counts as one of a pair just when the second is taken too; alone, its
        // monster gets the middle position.
        GetOccupantPosition(x, y, display->x, display->z, false, slot == 1 && Occupant(cell, 2) != 0,
                            slot == 2);
      }
    }
  }
}

void SStateGame::GetOccupantPosition(int32_t x, int32_t y, int32_t& subCellX, int32_t& subCellY, bool wide,
                                     bool first, bool second) const {
  const bool moving = stepping || bumping;
  int32_t g = 0;
  if (x == cellX && y == cellY && !moving) {
    subCellX = subCellY = 0x8000;
    return;
  }
  // A cell straight in line with the player takes its side from where it lies. Other cells, and
  // the whole window while the player moves, go by the facing instead, rounded to a quarter turn:
  // 100 gives (100 + 45) / 90 = 1, and -50 becomes 355 and gives 3.
  if (x == cellX && y != cellY && !moving)
    g = y < cellY ? 0 : 2;
  else if (y == cellY && x != cellX && !moving)
    g = x < cellX ? 1 : 3;
  else
    g = ((facing + 45) % 360 + 360) % 360 / 90;
  const int row = second ? (wide ? 4 : 2) : first ? (wide ? 3 : 1) : 0;
  subCellX = kOccupantX[row][g];
  subCellY = kOccupantY[row][g];
}

// Marks the player's cell, then walks the cone by depth and, within it, by column. A budget of 5
// outlasts three depths, so a column ends early just when a wall has cut it. Cells are marked
// before the wall test, so the wall that ends the view is itself explored.
void SStateGame::MarkExploredAround() {
  auto mark = [&](int32_t x, int32_t y) {
    SDungeonMap* holder = GetMapAt(x, y);
    if (holder == nullptr) return;
    const int32_t mapX = WindowToMapX(x, y), mapY = WindowToMapY(x, y);
    if (holder->Bounds().Contains(mapX, mapY)) holder->MarkCellExplored(mapX, mapY);
  };
  if (GetCell(cellX, cellY) != nullptr) mark(cellX, cellY);
  const int code = int(FacingCodeOfAngle(facing));
  int budget[5] = {5, 5, 5, 5, 5};
  for (int depth = 0; depth < 3; ++depth) {
    bool skipNext = false;
    for (int column = 0; column < 5; ++column) {
      if (skipNext) {
        skipNext = false;
        continue;
      }
      if (budget[column] == 0) continue;
      // kCone lists three depths per column, so depth 1 of column 2 is entry 1 + 3 * 2 = 7. Column
      // 0 runs straight ahead, 1 and 2 lie beside it, 3 and 4 further out.
      const int8_t* offset = kCone[code][depth + 3 * column];
      const int32_t x = cellX + offset[0], y = cellY + offset[1];
      // The outer columns have no cell at depth 0 and carry the offset 0, 0 there, which lands on
      // the player's cell. Meeting one skips the next column as well, so columns 3 and 4 are
      // passed over together.
      if (GetCell(x, y) == nullptr || (x == cellX && y == cellY)) {
        skipNext = true;
        continue;
      }
      mark(x, y);
      if (IsViewBlockingWall(x, y)) {
        // A wall directly ahead at depth 0 closes the whole cone, leaving the player's cell and
        // the wall itself marked. Deeper walls in this column close it alone.
        if (column == 0) {
          budget[0] = 0;
          if (depth == 0) std::fill(budget + 1, budget + 5, 0);
        } else if (column == 1) {
          // Set to 1, the budget drops to 0 at the end of this turn, so the column ends here, and
          // the outer column on the same side is closed with it.
          budget[1] = 1;
          budget[3] = 0;
        } else if (column == 2) {
          budget[2] = 1;
          budget[4] = 0;
        }
      }
      if (budget[column] != 0) --budget[column];
    }
  }
}

// A wall whose entry exists but has its released flag clear lets the view through, the same rule
// by which StopsMissile lets a missile pass. Outside the window nothing blocks.
bool SStateGame::IsViewBlockingWall(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= windowSize || y >= windowSize || cells.empty()) return false;
  const SMapCell& cell = cells[size_t(y) * size_t(windowSize) + size_t(x)];
  const SMapObject* centre = cell.GetSection3Object();
  return centre != nullptr && centre->kind == kMapKindWall &&
         IsEntryIdPresent(GetMapAt(x, y), cell.section3Entry);
}

void SStateGame::ClearAllEntryMarks() {
  // A new day comes to every world at once, not only to the one the player stands in.
  if (game == nullptr) {
    // Without a game there is no list of worlds to go through, so just the current one is cleared.
    if (world != nullptr) world->ClearEntryMarks();
    return;
  }
  for (const auto& loaded : SGameContext(game).Worlds().worlds) loaded->ClearEntryMarks();
}
