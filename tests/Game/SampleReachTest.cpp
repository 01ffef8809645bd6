// Everything the sample world holds is within a player's reach from a new game's start: walking
// (through doors, which a player opens), over the surface tiles' edges, by stairs and teleports, and
// by the few ways that scripts and conversations take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Game/SWorldList.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemList.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "support/ExplorationRecorder.h"
#include "support/SampleGameTest.h"

namespace {

using SampleReach = OrvaneTest::SampleGameTest;

constexpr uint8_t kReachDoorKind = 20;

// The ways a program or a conversation takes the party: the entry used or knocked at, and where the
// party arrives. The stocks' confession leads to the prison, whose sentence ends by the stocks.
const std::vector<std::pair<const char*, const char*>> kReachScriptedWays = {
    {"base_npccaptain", "base_wharf_arrival"},
    {"base_wharf_captain", "base_village"},
    {"base_s0804_stocks", "base_s0804_jailentry"},
    {"base_s0804_jailentry", "base_s0804_jailexit"},
};

// A map's cells as the game loads them: a dungeon level whole, a surface tile into a grid of its own.
struct ReachMapCells {
  explicit ReachMapCells(SDungeonMap& loaded) : map(loaded) {
    size = loaded.IsSurfaceTile() ? SDungeonMap::kSurfaceSize : loaded.width;
    cells.resize(size_t(size) * size_t(size));
    layers.resize(cells.size());
    recorder.grid = cells.data();
    recorder.gridSize = size;
    map.exploration = &recorder;
    if (map.IsSurfaceTile())
      map.LoadSurfaceTile(0, 0, size, size, 0, 0, cells.data(), layers.data(), size);
    else
      map.LoadDungeonCells(cells.data(), layers.data());
    map.exploration = nullptr;
  }
  const SMapCell& At(int x, int y) const { return cells[size_t(y) * size_t(size) + size_t(x)]; }

  SDungeonMap& map;
  int size = 0;
  OrvaneTest::ExplorationRecorder recorder;
  std::vector<SMapCell> cells;
  std::vector<SMapCellLayer> layers;
};

struct ReachCell {
  SDungeonMap* map;
  int x, y;
  bool operator<(const ReachCell& o) const { return std::tie(map, x, y) < std::tie(o.map, o.x, o.y); }
};

class Reach {
 public:
  explicit Reach(SGame& game) {
    for (const char* id : {"base", "isle"}) {
      SDungeonWorld* world = game.worldList.FindWorld(id);
      if (world == nullptr) continue;
      worlds_.push_back(world);
      for (const auto& map : world->maps) loaded_[map.get()] = std::make_unique<ReachMapCells>(*map);
    }
  }

  const std::vector<SDungeonWorld*>& Worlds() const { return worlds_; }

  SMapEntry* FindEntry(const char* name, SDungeonMap** map) const {
    for (SDungeonWorld* world : worlds_)
      if (SMapEntry* entry = world->FindEntry(name, map)) return entry;
    return nullptr;
  }

  // Every cell the party can stand on from the start.
  void Walk(const char* start) {
    Push(start);
    while (!queue_.empty()) {
      const ReachCell at = queue_.front();
      queue_.pop_front();
      for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) Step(at, at.x + dx, at.y + dy);
      for (const auto& [from, to] : kReachScriptedWays)
        if (Near(at, from)) Push(to);
    }
  }

  bool Reached(SDungeonMap* map, int x, int y) const { return reached_.count({map, x, y}) != 0; }
  // The cell or a neighbour reached: where a side object on a wall is used from.
  bool Beside(SDungeonMap* map, int x, int y) const {
    return Reached(map, x, y) || Reached(map, x - 1, y) || Reached(map, x + 1, y) || Reached(map, x, y - 1) ||
           Reached(map, x, y + 1);
  }

 private:
  const SMapCell* CellAt(SDungeonMap* map, int x, int y) const {
    if (!map->IsStoredCell(x, y)) return nullptr;
    return &loaded_.at(map)->At(x, y);
  }

  bool Near(const ReachCell& at, const char* name) const {
    SDungeonMap* map = nullptr;
    const SMapEntry* entry = at.map->FindEntryByName(name);
    if (entry == nullptr || FindEntry(name, &map) != entry) return false;
    return std::abs(entry->x - at.x) + std::abs(entry->y - at.y) <= 1;
  }

  void Push(const char* name) {
    SDungeonMap* map = nullptr;
    const SMapEntry* entry = FindEntry(name, &map);
    ASSERT_NE(entry, nullptr) << name;
    Visit({map, entry->x, entry->y});
  }

  void Visit(const ReachCell& cell) {
    if (reached_.insert(cell).second) queue_.push_back(cell);
  }

  void Step(const ReachCell& from, int x, int y) {
    SDungeonMap* map = from.map;
    // Off a surface tile's edge onto its neighbour's facing edge.
    if (map->IsSurfaceTile() && !map->IsStoredCell(x, y)) {
      const auto side = [](int v) { return v < 0 ? -1 : v >= SDungeonMap::kSurfaceSize ? 1 : 0; };
      const int dx = side(x), dy = side(y);
      int tileX = 0, tileY = 0;
      if (std::sscanf(map->name.c_str() + map->name.size() - 4, "%2d%2d", &tileX, &tileY) != 2) return;
      SDungeonMap* next = map->world != nullptr ? map->world->FindMapAt(tileX + dx, tileY + dy) : nullptr;
      if (next == nullptr) return;
      map = next;
      x -= dx * SDungeonMap::kSurfaceSize;
      y -= dy * SDungeonMap::kSurfaceSize;
    }
    const SMapCell* cell = CellAt(map, x, y);
    if (cell == nullptr) return;
    const SMapEntry* centreEntry = map->FindEntryById(cell->section3Entry);
    // Stairs and teleports take the party on to the entry their key names (a sign's key is its text).
    SDungeonMap* targetMap = nullptr;
    const std::string target = centreEntry != nullptr ? SDungeonMap::KeyTarget(*centreEntry) : std::string();
    if (!target.empty() && FindEntry(target.c_str(), &targetMap) != nullptr) {
      if (reached_.insert({map, x, y}).second) Push(target.c_str());
      return;
    }
    const SMapObject* centre = cell->GetSection3Object();
    if (map->PartyFault(*cell, x, y).empty() || (centre != nullptr && centre->kind == kReachDoorKind))
      Visit({map, x, y});
  }

  std::vector<SDungeonWorld*> worlds_;
  std::map<SDungeonMap*, std::unique_ptr<ReachMapCells>> loaded_;
  std::set<ReachCell> reached_;
  std::deque<ReachCell> queue_;
};

// Every map, entry, monster and pile on the ground is reached; every creature type of the world stands
// somewhere, and every NPC type answers at a door or as a placed person.
TEST_F(SampleReach, EverythingTheWorldHoldsIsReachedFromTheStart) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  Reach reach(g);
  ASSERT_EQ(reach.Worlds().size(), 2u);
  reach.Walk("base_start");

  std::vector<std::string> unreached;
  std::set<std::string> placedTypes, answeringNpcs;
  for (SDungeonWorld* world : reach.Worlds())
    for (const auto& owned : world->maps) {
      SDungeonMap* map = owned.get();
      bool any = false;
      for (int y = 0; y < map->height && !any; ++y)
        for (int x = 0; x < map->width && !any; ++x) any = reach.Reached(map, x, y);
      if (!any) unreached.push_back(map->name);
      std::set<uint8_t> stock;
      for (const auto& entry : map->entries) {
        if (entry->pileId != 0) stock.insert(entry->pileId);
        if (entry->x == SMapBounds::kNone) continue;
        if (!reach.Beside(map, entry->x, entry->y))
          unreached.push_back(map->name + " " + entry->GetName());
        else if (g.npcTypes.Find(entry->GetName()) != nullptr)
          answeringNpcs.insert(entry->GetName());
      }
      for (const auto& monster : map->monsters) {
        if (monster->type == nullptr) continue;
        const std::string type = monster->type->name.name;
        if (!reach.Reached(map, monster->x, monster->y)) {
          unreached.push_back(map->name + " monster " + type);
          continue;
        }
        placedTypes.insert(type);
        if (monster->type->npcName != nullptr) answeringNpcs.insert(monster->type->npcName);
      }
      // A shop's stock lies inside its house's walls: its door's entry names it.
      for (const auto& pile : map->itemPiles)
        if (pile->x != SMapBounds::kNone && stock.count(pile->id) == 0 &&
            !reach.Beside(map, pile->x, pile->y))
          unreached.push_back(map->name + " pile " + std::to_string(pile->id));
    }
  EXPECT_EQ(unreached, std::vector<std::string>{});

  // Persons other than the NPCs' own types are townsfolk the game places by their NPC types.
  std::vector<std::string> nowhere;
  for (int i = 0; i < g.monsterTypes.types.Size(); ++i) {
    const SMonsterType& type = *g.monsterTypes.types[i];
    const std::string name = type.name.name;
    if (name.rfind("base_", 0) != 0 || type.category == SMonsterType::kCategoryPerson) continue;
    if (placedTypes.count(name) == 0) nowhere.push_back(name);
  }
  for (int i = 0; i < g.npcTypes.records.Size(); ++i) {
    const std::string name = g.npcTypes.records[i]->name.name;
    if (name.rfind("base_", 0) == 0 && answeringNpcs.count(name) == 0) nowhere.push_back(name);
  }
  EXPECT_EQ(nowhere, std::vector<std::string>{});
}

}  // namespace
