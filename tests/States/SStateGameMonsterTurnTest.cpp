// Monster turns on small in-memory maps: the decisions, the step choice, the planned occupancy, the
// early turn, attacks and moves carried out, tile crossings and the threat counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffectList.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

using Turn = SStateGame::SMonsterTurn;

// A dungeon level (or the 3 x 3 tiles around base_s0804) in the state's window, the player at (10, 10)
// of the window facing north, a wall object at index 0.
struct Arena {
  // Builds the map first, then the window around it. On the surface the window is 35 cells wide
  // and the centre tile's 21 cells begin at window cell 7 (7 + 21 + 7 = 35), so the player stands
  // at (17, 17) there, which is tile cell (10, 10).
  explicit Arena(bool surface = false) {
    auto wall = std::make_unique<SMapObject>();
    wall->kind = 5;
    objects.objects.Add(std::move(wall));
    // The table is a static pointer shared by every test, so the old value is kept here for the
    // destructor to put back.
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    world.surfacePrefix = "base_s";
    if (surface) {
      // Tile numbers run x 07 to 09 and y 03 to 05, giving base_s0703 up to base_s0905 with
      // base_s0804 in the middle. The literal "0" pads each number, which works for single digits
      // only.
      for (int ty = 3; ty <= 5; ++ty)
        for (int tx = 7; tx <= 9; ++tx) {
          auto tile = std::make_unique<SDungeonMap>(nullptr, &world);
          tile->flags = SDungeonMap::kFlagSurfaceTile;
          tile->width = tile->height = 21;
          tile->name = "base_s0" + std::to_string(tx) + "0" + std::to_string(ty);
          tile->AllocExploredBits();
          world.maps.push_back(std::move(tile));
        }
      world.currentMap = world.FindMap("base_s0804");
    } else {
      auto level = std::make_unique<SDungeonMap>(nullptr, &world);
      level->name = "base_d9";
      level->AllocExploredBits();
      // The raw pointer must be taken before the move on the next line, which leaves level empty.
      world.currentMap = level.get();
      world.maps.push_back(std::move(level));
    }
    state.BuildWindowTables(7, 35);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    state.surfaceWindow = surface ? 1 : 0;
    // Section 4 is the centre and holds the current map. On a dungeon level all nine sections
    // point at that same level.
    for (int i = 0; i < 9; ++i)
      state.sectionMaps[i] = surface && i != 4
                                 ? world.FindNeighbourMap(state.sections[i].dx, state.sections[i].dy)
                                 : world.currentMap;
    state.cellX = state.cellY = surface ? 17 : 10;
    random.SeedWith(1);
    state.random = &random;
    // The index is the attack kind, except that index 0 also gets kind 1, so Add(x, y, 3) yields a
    // monster of attack kind 3. Indices stop at 5. The maximum of 20 hit points makes 5 hit points
    // exactly 25 percent.
    for (int i = 0; i < 6; ++i) {
      types[i].category = 2;
      types[i].attackKind = uint8_t(i == 0 ? 1 : i);
      types[i].maxHitPoints = 20;
    }
    person.category = SMonsterType::kCategoryPerson;
    person.maxHitPoints = 20;
  }
  // Runs before the members are destroyed, so the static pointer stops referring to objects while
  // it still exists. Without this the next user of the table would follow a dangling pointer.
  ~Arena() { SGame::mapObjectTable = previousTable; }

  // An aggressive monster of attack kind `attack` at window cell (x, y), placed in its map.
  SMonster& Add(int x, int y, int attack = 1, SDungeonMap* on = nullptr) {
    // Without an explicit map the monster goes to whichever map lies under the window cell.
    SDungeonMap& holder = on != nullptr ? *on : *state.GetMapAt(x, y);
    auto monster = std::make_unique<SMonster>();
    monster->type = &types[attack];
    monster->id = holder.NextMonsterId();
    monster->flags = SMonster::kFlagAggressive;
    monster->hitPoints = 20;
    monster->displaySlot = nextSlot++;
    monster->x = state.WindowToMapX(x, y);
    monster->y = state.WindowToMapY(x, y);
    holder.monsters.push_back(std::move(monster));
    // The local pointer is empty after the move, so the monster is reached through its holder. It
    // lives on the heap, so the reference stays good when the vector grows or when ownership
    // passes to another map.
    SMonster& m = *holder.monsters.back();
    SMapCell& cell = *state.GetCell(x, y);
    // Slot 1 is filled first, then slot 2. A third monster in the same cell would be written over
    // slot 2, so tests place at most two per cell.
    SStateGame::SetOccupant(cell, SStateGame::Occupant(cell, 1) == 0 ? 1 : 2, m.id);
    return m;
  }
  // Start, current and target all begin on the same cell, meaning no step has been chosen yet. The
  // returned reference is valid until the record leaves activeMonsterList.
  Turn& Record(SMonster& m, int x, int y, uint8_t kind) {
    auto record = std::make_unique<Turn>();
    record->monster = &m;
    record->map = state.GetMapAt(x, y);
    record->currentX = record->startX = record->targetX = x;
    record->currentY = record->startY = record->targetY = y;
    record->kind = kind;
    state.activeMonsterList.push_back(std::move(record));
    return *state.activeMonsterList.back();
  }
  // A wall block: solid for walking, its centre the wall that stops missiles and line searches.
  void Wall(int x, int y) {
    // Index 0 is the wall object that the constructor adds to the table.
    state.GetCell(x, y)->section1Object = 0;
    state.GetCell(x, y)->section3Object = 0;
  }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  // Declared before state and so destroyed after it, since state holds pointers to this world and
  // its maps.
  SDungeonWorld world;
  SStateGame state;
  Random random;
  SMonsterType types[6];
  SMonsterType person;
  // Gives each monster its own display entry, counting from 1.
  uint16_t nextSlot = 1;
};

TEST(MonsterTurnPlanning, DecisionsByPositionAttackKindAndHealth) {
  struct Case {
    const char* name;
    int dx, dy, attack, health;
    bool paralysed, aggressive, walled;
    uint8_t kind;
  };
  // Offsets are from the player, with negative dy to the north. All rows have full health, so the
  // wounded case is left to the next test. The expected kinds include 1 for an attack, 3 and 7 for
  // approaching and 4 for standing.
  const Case cases[] = {
      {"next to, melee", 0, -1, 1, 20, false, true, false, 1},
      {"next to, missile", 1, 0, 2, 20, false, true, false, 1},
      {"diagonal, melee", 2, -3, 1, 20, false, true, false, 3},
      {"diagonal, missile", -2, 3, 2, 20, false, true, false, 7},
      {"diagonal, spell", -2, 3, 3, 20, false, true, false, 7},
      {"in line, missile", 0, -4, 2, 20, false, true, false, 1},
      {"in line, spell", -4, 0, 3, 20, false, true, false, 2},
      {"in line, touch", 4, 0, 4, 20, false, true, false, 2},
      {"in line, melee", 0, 4, 1, 20, false, true, false, 7},
      {"in line behind a wall", 0, -4, 2, 20, false, true, true, 7},
      {"in line beyond seven", 0, -8, 2, 20, false, true, false, 7},
      {"paralysed", 0, -1, 1, 20, true, true, false, 4},
      {"peaceful", 0, -1, 1, 20, false, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a;
    SStateGame& s = a.state;
    const int x = s.cellX + c.dx, y = s.cellY + c.dy;
    SMonster& m = a.Add(x, y, c.attack);
    m.hitPoints = int16_t(c.health);
    if (!c.aggressive) m.flags = 0;
    // Effects are filed in the map under the monster's id, so the monster has to be added first.
    if (c.paralysed) s.map->AddMonsterEffect(m.id, 1, 10, 28, 0, nullptr);
    // Two cells north of the player: with the monster at (10, 6) and the player at (10, 10), the
    // wall at (10, 8) cuts the line between them.
    if (c.walled) a.Wall(s.cellX, s.cellY - 2);
    Turn& r = a.Record(m, x, y, 0);
    s.DecideMonsterAction(r, s.cellX, s.cellY);
    EXPECT_EQ(r.kind, c.kind);
    // Deciding sets the kind alone; the target stays on the monster's own cell until a step is
    // chosen.
    EXPECT_EQ(r.targetX, x);
    EXPECT_EQ(r.targetY, y);
  }
}

TEST(MonsterTurnPlanning, AWoundedMonsterNextToThePlayerFleesOnTheDraws) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Arena a;
    SStateGame& s = a.state;
    SMonster& melee = a.Add(s.cellX, s.cellY - 1, 1);
    melee.hitPoints = 5;  // 25 percent
    a.random.SeedWith(seed);
    // The copy replays the draw that the decision is about to make. This holds only while
    // Next(100) is the decision's first draw: a result of 0 to 39 means fleeing (6), 40 to 99
    // attacking (1).
    Random copy = a.random;
    const uint8_t expected = copy.Next(100) < 40 ? 6 : 1;
    Turn& r = a.Record(melee, s.cellX, s.cellY - 1, 0);
    s.DecideMonsterAction(r, s.cellX, s.cellY);
    EXPECT_EQ(r.kind, expected) << "seed " << seed;
  }
}

TEST(MonsterTurnPlanning, StepsFollowOneAxisAndFleeingTurnsAway) {
  // From the north-east an approaching monster steps west or south, never diagonally.
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    // The larger offset is closed first: from (2, -1) the step is west, from (1, -2) it is south.
    // At (3, -3) the two are equal, so either axis is accepted.
    for (const auto& offset : {std::pair{2, -1}, std::pair{1, -2}, std::pair{3, -3}}) {
      Arena a;
      SStateGame& s = a.state;
      a.random.SeedWith(seed);
      const int x = s.cellX + offset.first, y = s.cellY + offset.second;
      Turn& r = a.Record(a.Add(x, y), x, y, 3);
      s.ChooseMonsterStep(r, s.cellX, s.cellY);
      // A blocked monster would be turned to kind 4, so this confirms that a step was found before
      // its direction is checked.
      ASSERT_EQ(r.kind, 3);
      EXPECT_TRUE((r.stepX == -1 && r.stepY == 0) || (r.stepX == 0 && r.stepY == 1));
      if (offset.first == 2) {
        EXPECT_EQ(r.stepX, -1) << "nearer by row: west first";
      }
      if (offset.first == 1) {
        EXPECT_EQ(r.stepY, 1) << "nearer by column: south first";
      }
    }
  }
  // Fleeing from due north never steps south, toward the player.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Arena a;
    SStateGame& s = a.state;
    a.random.SeedWith(seed);
    Turn& r = a.Record(a.Add(s.cellX, s.cellY - 1), s.cellX, s.cellY - 1, 6);
    s.ChooseMonsterStep(r, s.cellX, s.cellY);
    ASSERT_EQ(r.kind, 6);
    EXPECT_NE(r.stepY, 1);
    // The sum of 1 rules out both a diagonal step and no step at all.
    EXPECT_EQ(std::abs(r.stepX) + std::abs(r.stepY), 1);
  }
  // Walled in on its three candidates: it stands.
  Arena a;
  SStateGame& s = a.state;
  const int x = s.cellX, y = s.cellY - 3;
  // The monster is at (10, 7), with walls at (10, 8), (9, 7) and (11, 7). The cell to its north
  // stays open, which shows that an approaching monster does not back away to get round.
  a.Wall(x, y + 1);
  a.Wall(x - 1, y);
  a.Wall(x + 1, y);
  Turn& r = a.Record(a.Add(x, y), x, y, 3);
  s.ChooseMonsterStep(r, s.cellX, s.cellY);
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.targetX, x);
  EXPECT_EQ(r.targetY, y);
}

TEST(MonsterTurnPlanning, PlannedOccupancyFillsTwoSlots) {
  Arena a;
  SStateGame& s = a.state;
  const int tx = 5, ty = 5;
  // Both start at the opposite of the expected answer, so the checks fail if the call leaves them
  // unwritten.
  int32_t slot = -1;
  bool shared = true;
  EXPECT_FALSE(s.IsCellFullForTurn(tx, ty, slot, shared, nullptr));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(shared);
  // Two movers take slots 0 and 1; a third finds the cell full.
  Turn& first = a.Record(a.Add(4, 5), 4, 5, 3);
  first.targetX = tx;
  first.targetY = ty;
  EXPECT_FALSE(s.IsCellFullForTurn(tx, ty, slot, shared, nullptr));
  EXPECT_EQ(slot, 1);
  EXPECT_TRUE(shared);
  Turn& second = a.Record(a.Add(6, 5), 6, 5, 3);
  second.targetX = tx;
  second.targetY = ty;
  // The first mover holds slot 0, so the second must be given the other slot for the cell to read
  // as full.
  second.targetSlot = 1;
  EXPECT_TRUE(s.IsCellFullForTurn(tx, ty, slot, shared, nullptr));
  // The mover itself does not count against its own cell.
  EXPECT_FALSE(s.IsCellFullForTurn(tx, ty, slot, shared, second.monster));
  // A mover that has not chosen its step still targets its own cell and counts twice there.
  SMonster& waiting = a.Add(8, 8);
  a.Record(waiting, 8, 8, 3);
  EXPECT_TRUE(s.IsCellFullForTurn(8, 8, slot, shared, nullptr));
  // An occupant without a record does not count.
  a.Add(9, 9);
  // The monster is in the cell's occupant slot, yet the cell counts as free: the answer comes from
  // the planned records.
  EXPECT_FALSE(s.IsCellFullForTurn(9, 9, slot, shared, nullptr));
}

TEST(MonsterTurnPlanning, AnEarlyTurnIsDroppedWhenAMonsterStandsNear) {
  Arena a;
  SStateGame& s = a.state;
  SMonster& far = a.Add(s.cellX - 4, s.cellY);
  s.PlanMonsterTurn(true, s.cellX, s.cellY - 1);
  EXPECT_TRUE(s.earlyTurn);
  EXPECT_EQ(s.activeMonsterList.size(), 1u);
  EXPECT_EQ(far.actionTimer, 33u);
  // Leftover records would turn the next call into a mere pending request, so the list is cleared
  // before planning again.
  s.ClearMonsterTurns();
  far.actionTimer = 0;

  a.Add(s.cellX + 1, s.cellY + 1);
  s.PlanMonsterTurn(true, s.cellX, s.cellY - 1);
  EXPECT_FALSE(s.earlyTurn);
  EXPECT_TRUE(s.activeMonsterList.empty());

  // A turn asked for while records remain only sets the pending flag.
  s.PlanMonsterTurn(false, 0, 0);
  // Without a planned record, the size comparison below would prove nothing about the pending
  // path.
  ASSERT_FALSE(s.activeMonsterList.empty());
  const size_t planned = s.activeMonsterList.size();
  s.PlanMonsterTurn(false, 0, 0);
  EXPECT_TRUE(s.monsterTurnPending);
  EXPECT_EQ(s.activeMonsterList.size(), planned);
}

TEST(MonsterTurns, AnAttackWaitsInTheListUntilItsBlowLands) {
  Arena a;
  SStateGame& s = a.state;
  SMonster& m = a.Add(s.cellX, s.cellY - 1);
  Turn& r = a.Record(m, s.cellX, s.cellY - 1, 1);
  r.side = 0;
  a.Record(a.Add(2, 2), 2, 2, 4);
  s.MonsterTurn();
  ASSERT_EQ(s.activeMonsterList.size(), 1u) << "the one standing leaves at once";
  EXPECT_EQ(s.activeMonsterList[0]->kind, 5);
  // The current action is kept in the bits under 0xE0 of flags. The mask keeps the aggressive flag
  // set by Add out of the comparison.
  EXPECT_EQ(m.flags & 0xE0, SMonster::kActionWindUp);
  EXPECT_EQ(m.actionTimer, 41u);
  EXPECT_EQ(m.attackSoundLevel, 9) << "one cell from the player";
  // Another tick alone does not finish the blow; the record stays until RemoveActiveMonster takes
  // it out, which returns -1 once the monster has no record.
  s.MonsterTurn();
  EXPECT_EQ(s.activeMonsterList.size(), 1u);
  EXPECT_EQ(s.RemoveActiveMonster(m), 0);
  EXPECT_TRUE(s.activeMonsterList.empty());
  EXPECT_EQ(s.RemoveActiveMonster(m), -1);
  // The expected volumes fit 10 less the column and row distances added together: 10 - 1 = 9
  // above, 10 - (3 + 1) = 6 here. At 7 + 3 = 10 cells the result is 1 rather than 0.
  EXPECT_EQ(s.GetProximityVolume(s.cellX - 3, s.cellY - 1), 6);
  EXPECT_EQ(s.GetProximityVolume(s.cellX - 7, s.cellY - 3), 1);
}

TEST(MonsterTurns, AnApproachGlidesIntoTheNextCellOverItsTicks) {
  Arena a;
  SStateGame& s = a.state;
  const int x = s.cellX, y = s.cellY - 3;
  SMonster& m = a.Add(x, y);
  s.PlanMonsterTurn(false, 0, 0);
  ASSERT_EQ(s.activeMonsterList.size(), 1u);
  // Refers into the list and dangles once the record is removed, so it is read only before the
  // loop.
  const Turn& r = *s.activeMonsterList[0];
  ASSERT_EQ(r.kind, 7) << "melee monsters in line approach";
  EXPECT_EQ(r.targetX, x);
  EXPECT_EQ(r.targetY, y + 1);
  EXPECT_EQ(m.actionTimer, 33u);
  EXPECT_TRUE(m.IsWalking());
  int calls = 0;
  // The limit of 100 makes a move that never ends fail the count below instead of hanging the
  // test.
  while (!s.activeMonsterList.empty() && calls < 100) {
    s.MonsterTurn();
    ++calls;
  }
  EXPECT_EQ(calls, 32);
  // Arrival has to agree in three places: the old cell's slot is emptied, the new cell's slot
  // holds the id, and the monster's own map position has moved on.
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(x, y), 1), 0);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(x, y + 1), 1), m.id);
  EXPECT_EQ(m.y, y + 1);
  EXPECT_EQ(m.actionTimer, 0u);
  EXPECT_FALSE(m.IsWalking());
}

TEST(MonsterTurns, CrossingIntoAnotherTile) {
  struct Case {
    const char* name;
    bool ownEntry, fullTile;
    bool crosses;
    uint8_t pile = 0;
  };
  const Case cases[] = {
      {"a free monster crosses", false, false, true},
      {"an entry's monster stays on its tile", true, false, false},
      {"a tile without free ids refuses", false, true, false},
      // Its pile id names a pile of its own tile; the west tile's pile 1 is another.
      {"a monster keeping a pile stays on its tile", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena a(true);
    SStateGame& s = a.state;
    SDungeonMap& home = *a.world.FindMap("base_s0804");
    SDungeonMap& west = *a.world.FindMap("base_s0704");
    // Tile cell (0, 5) of base_s0804 is window cell (7, 12); west of it lies cell (20, 5) of base_s0704.
    SMonster& m = a.Add(7, 12, 1, &home);
    m.x = 0;
    m.y = 5;
    if (c.ownEntry) m.entryId = 1;
    m.pileId = c.pile;
    // The effect is there to show that a crossing takes the monster's effects along to the new
    // tile.
    home.AddMonsterEffect(m.id, 5, 10, 3, 0, nullptr);
    if (c.fullTile) west.nextMonsterId = 0, west.monsters.clear();
    if (c.fullTile)
      for (int id = 1; id <= 255; ++id) {
        auto filler = std::make_unique<SMonster>();
        filler->id = uint8_t(id);
        west.monsters.push_back(std::move(filler));
      }
    Turn& r = a.Record(m, 7, 12, 6);
    r.stepX = -1;
    // The speed is -2048 a tick, so the full distance of 65536, one cell, takes 32 ticks.
    r.speedX = -65536 / 32;
    r.moveDistance = 65536;
    // Starting at the edge makes the very first move leave the cell, so one call is enough to test
    // the crossing.
    s.GetMonsterDisplay(m.displaySlot)->x = 0;  // at the west edge of its cell
    // True means the record is finished, false that the monster is still under way.
    const bool done = s.MoveActiveMonster(r);
    if (!c.crosses) {
      EXPECT_TRUE(done) << "the move is given up";
      EXPECT_EQ(home.FindMonsterById(m.id), &m);
      continue;
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(home.FindMonsterById(m.id), nullptr);
    EXPECT_EQ(home.FindMonsterEffects(m.id), nullptr);
    ASSERT_EQ(west.monsters.size(), 1u);
    // Ownership passes between the tiles without a copy, so the reference m still names the same
    // monster.
    EXPECT_EQ(west.monsters[0].get(), &m);
    // Column 20 is the last of the 21 columns in the west tile, and shows as window column 7 - 1 =
    // 6.
    EXPECT_EQ(m.x, 20);
    EXPECT_EQ(m.y, 5);
    EXPECT_NE(west.FindMonsterEffects(m.id), nullptr);
    EXPECT_EQ(SStateGame::Occupant(*s.GetCell(6, 12), 1), m.id);
    EXPECT_EQ(r.map, &west);
    EXPECT_EQ(r.startX, 6);
  }
}

TEST(MonsterTurns, TheThreatCounter) {
  Arena a;
  SStateGame& s = a.state;
  SMonster& m = a.Add(s.cellX + 1, s.cellY - 1);
  s.UpdateThreat();
  EXPECT_EQ(s.threatCounter, 4) << "a diagonal neighbour threatens";
  // Empties the cell while the monster stays in the map's list, so the threat goes away with the
  // occupant slot.
  s.GetCell(s.cellX + 1, s.cellY - 1)->occupantSlots = 0;
  (void)m;
  // The counter falls by one a call from 4, and the repeated 0 checks that it stops there.
  for (int expected : {3, 2, 1, 0, 0}) {
    s.UpdateThreat();
    EXPECT_EQ(s.threatCounter, expected);
  }
  // An approaching record within four cells threatens too.
  SMonster& far = a.Add(s.cellX - 4, s.cellY + 4);
  a.Record(far, s.cellX - 4, s.cellY + 4, 3);
  s.UpdateThreat();
  EXPECT_EQ(s.threatCounter, 4);
}

TEST(MonsterTurns, AnUnknownKindIsFatal) {
  Arena a;
  SStateGame& s = a.state;
  // Kind 9 is none of the kinds the other tests use. The expectation names both the place and the
  // number 474, so a change to either at the fatal call must be matched here.
  a.Record(a.Add(3, 3), 3, 3, 9);
  EXPECT_FATAL_AT(s.MonsterTurn(), "States/SStateGameMonsterTurn", 474);
}

}  // namespace
