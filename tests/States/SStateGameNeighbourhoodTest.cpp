// Who answers a cell event, and what stands around the player: enemies near, and the creatures a
// script attracts or calms; on the sample world's first dungeon level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class Neighbourhood : public OrvaneTest::SampleGameTest {
 protected:
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 19, 6, 0);
    return s;
  }
  SMapEntry& Entry(SStateGame& s, const char* name) {
    SMapEntry* entry = s.map->FindEntryByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return *entry;
  }
};

// One table over the events, the target flags and what the cell holds: the occupant the flags name
// answers the events its type handles (hit, spell, use, death); otherwise the centre object, or on a
// wall the side object of the given side, answers the events of its kind while its entry is on.
TEST_F(Neighbourhood, WhoAnswersACellEvent) {
  SStateGame& s = Start();
  SMapCell* door = s.GetCell(19, 5);   // the den's door, its entry on
  SMapCell* wall = s.GetCell(18, 5);   // rock: a wall in the centre
  SMapCell* lever = s.GetCell(14, 6);  // the lever on its east face
  SMapCell* floor = s.GetCell(19, 7);  // an empty corridor cell
  ASSERT_TRUE(door && wall && lever && floor);
  SMapCell leverWall = *wall;
  leverWall.sideObject[1] = lever->sideObject[1];
  leverWall.sideEntry[1] = lever->sideEntry[1];
  SMapCell wolfHere = *floor;  // the wolf in the first slot
  SStateGame::SetOccupant(wolfHere, 1, 2);
  SMapCell wolfSecond = *floor;  // the wolf in the second slot only
  SStateGame::SetOccupant(wolfSecond, 2, 2);
  SMapCell wolfAtDoor = *door;
  SStateGame::SetOccupant(wolfAtDoor, 1, 2);
  SMapEntry& doorEntry = Entry(s, "base_d1_dendoor");
  SMapEntry& wolfEntry = Entry(s, "base_d1_wolf");
  SMapEntry& leverEntry = Entry(s, "base_d1_lever");

  struct Case {
    const char* what;
    SMapCell* cell;
    int32_t event, flags, side;
    SMapEntry* switchedOff;  // an entry turned off for the case
    bool answers;
  } cases[] = {
      {"use of the occupant", &wolfHere, 32, 7, -1, nullptr, true},
      {"use without the occupant flag", &wolfHere, 32, 3, -1, nullptr, false},
      {"hit of the occupant", &wolfHere, 8, 4, -1, nullptr, true},
      {"spell on the occupant", &wolfHere, 16, 4, -1, nullptr, true},
      {"death of the occupant", &wolfHere, 64, 4, -1, nullptr, true},
      {"step-on: not a creature's event", &wolfHere, 1, 4, -1, nullptr, false},
      {"step-off: not a creature's event", &wolfHere, 2, 4, -1, nullptr, false},
      {"item change: not a creature's event", &wolfHere, 4, 4, -1, nullptr, false},
      {"arrival: not a creature's event", &wolfHere, 512, 4, -1, nullptr, false},
      {"an occupant whose entry is off", &wolfHere, 32, 7, -1, &wolfEntry, false},
      {"the first slot's flag misses the second", &wolfSecond, 32, 7, -1, nullptr, false},
      {"the second slot's flag", &wolfSecond, 32, 15, -1, nullptr, true},
      {"the door's use", door, 32, 1, -1, nullptr, true},
      {"the door needs the centre flag", door, 32, 2, -1, nullptr, false},
      {"the door's arrival", door, 512, 1, -1, nullptr, true},
      {"a door takes no step-on", door, 1, 1, -1, nullptr, false},
      {"a door whose entry is off", door, 32, 7, -1, &doorEntry, false},
      {"a creature's arrival goes to the door", &wolfAtDoor, 512, 5, -1, nullptr, true},
      {"the wall itself without a side", wall, 32, 1, -1, nullptr, true},
      {"the wall takes no step-on", wall, 1, 1, -1, nullptr, false},
      {"a bare face of the wall", wall, 32, 3, 1, nullptr, false},
      {"the lever's face, side flag", &leverWall, 32, 2, 1, nullptr, true},
      {"the lever's face, centre flag", &leverWall, 32, 1, 1, nullptr, true},
      {"the lever's face, occupant flag only", &leverWall, 32, 4, 1, nullptr, false},
      {"the lever whose entry is off", &leverWall, 32, 3, 1, &leverEntry, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint8_t kept = c.switchedOff != nullptr ? c.switchedOff->flags : 0;
    if (c.switchedOff != nullptr) c.switchedOff->flags = uint8_t(kept & ~SMapEntry::kFlagReleased);
    bool answered = !c.answers;
    s.FireCellEvent(c.event, c.flags, s.map, c.cell, 19, 5, c.side, true, &answered);
    EXPECT_EQ(answered, c.answers);
    if (c.switchedOff != nullptr) c.switchedOff->flags = kept;
  }
}

// A townsperson standing in the front half of the player's own cell is used before the cell ahead,
// whichever way the player faces; one in the back half is passed over.
TEST_F(Neighbourhood, TheUseKeyFindsATownspersonInTheFrontHalfOfTheOwnCellFirst) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 19, 7, 0);  // in the corridor: open cells north and south, rock east and west
  game().preferences.extendedUseKeyAttackMode = false;
  SEngineManager& engine = *game().engineManager;
  SMonster* wolf = s.map->FindMonsterById(2);
  ASSERT_NE(wolf, nullptr);
  ASSERT_NE(wolf->displaySlot, 0);
  const SMonsterType* wolfType = wolf->type;
  wolf->type = game().monsterTypes.FindType("base_villager");
  ASSERT_NE(wolf->type, nullptr);
  SMapCell& own = *s.GetCell(s.cellX, s.cellY);
  const SMapCell kept = own;
  SStateGame::SetOccupant(own, 1, wolf->id);
  for (int32_t facing : {0, 90, 180, 270}) {
    for (bool front : {true, false}) {
      SCOPED_TRACE(testing::Message() << "facing " << facing << (front ? " front" : " back"));
      s.facing = facing;
      const int32_t d = int32_t(DirectionOfAngle(facing));
      const int32_t toward = front ? 0x4000 : -0x4000;
      ViewMonster& drawn = *s.GetMonsterDisplay(wolf->displaySlot);
      drawn.x = 0x8000 + SStateGame::kDirectionOffsets[d][0] * toward;
      drawn.z = 0x8000 + SStateGame::kDirectionOffsets[d][1] * toward;
      engine.contextMonster = nullptr;
      engine.eventCode = 0;
      s.UseFront(-1, 0);
      EXPECT_EQ(engine.contextMonster == wolf, front);
      if (front) {
        EXPECT_EQ(engine.eventCode, 32);
      }
      s.events.clear();
    }
  }
  own = kept;
  wolf->type = wolfType;
}

// Nothing to use ahead and no pile lying there: the use key swings at the cell when the preference
// says so and the player is free to.
TEST_F(Neighbourhood, UsingAnEmptyCellSwings) {
  SStateGame& s = Start();
  struct Case {
    const char* what;
    bool preference, busy, swings;
  } cases[] = {
      {"the preference on", true, false, true},
      {"the preference off", false, false, false},
      {"busy turning", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoTo("base_d1", 19, 6, 2);  // south, down the empty corridor
    game().preferences.extendedUseKeyAttackMode = c.preference;
    s.fpsActions.clear();
    s.turning = c.busy;
    s.UseFront(-1, 0);
    EXPECT_EQ(!s.fpsActions.empty(), c.swings);
    s.turning = false;
  }
}

TEST_F(Neighbourhood, AnEnemyNearIsAnAggressivePresentCreatureWithinSevenCells) {
  SStateGame& s = Start();
  SMonster* wolf = s.map->FindMonsterById(2);  // at (19, 2), aggressive by its type
  ASSERT_NE(wolf, nullptr);
  SMapEntry& wolfEntry = Entry(s, "base_d1_wolf");
  const uint8_t wolfFlags = wolf->flags, entryFlags = wolfEntry.flags;
  const SMonsterType* wolfType = wolf->type;
  const SMonsterType* person = game().monsterTypes.FindType("base_villager");
  ASSERT_NE(person, nullptr);
  // Rows below the wolf, wherever it waits in its den.
  struct Case {
    const char* what;
    int32_t dx, dy;
    uint8_t flags;
    bool entryOn, townsperson;
    bool near;
  } cases[] = {
      {"four cells", 0, 4, wolfFlags, true, false, true},
      {"seven cells", 0, 7, wolfFlags, true, false, true},
      {"seven cells aside", 7, 7, wolfFlags, true, false, true},
      {"eight cells", 0, 8, wolfFlags, true, false, false},
      {"eight cells aside", 8, 2, wolfFlags, true, false, false},
      {"calmed", 0, 4, 0, true, false, false},
      {"its entry switched off", 0, 4, wolfFlags, false, false, false},
      {"a townsperson never threatens", 0, 4, SMonster::kFlagAggressive, true, true, false},
  };
  int32_t wolfX = 0, wolfY = 0;
  ASSERT_TRUE(s.MapToWindow(s.map, wolf->x, wolf->y, wolfX, wolfY));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.cellX = wolfX + c.dx;
    s.cellY = wolfY + c.dy;
    wolf->flags = c.flags;
    wolfEntry.flags = c.entryOn ? entryFlags : uint8_t(entryFlags & ~SMapEntry::kFlagReleased);
    wolf->type = c.townsperson ? person : wolfType;
    EXPECT_EQ(s.IsEnemyNear(), c.near);
  }
  wolf->flags = wolfFlags;
  wolfEntry.flags = entryFlags;
  wolf->type = wolfType;
}

// Monsters of the world's story (with an entry) keep their temper; others are attracted or calmed
// by their own flag (4) and their type link (2).
TEST_F(Neighbourhood, AttractingAndCalmingAsATable) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 12, 6, 1);  // two cells east of the rat
  SMonster* rat = s.map->FindMonsterById(1);
  ASSERT_NE(rat, nullptr);
  const SMonsterType* ratType = rat->type;  // aggressive by nature
  const SMonsterType* calmType = game().monsterTypes.FindType("base_guard");
  ASSERT_NE(calmType, nullptr);
  const uint8_t entryId = rat->entryId, keptFlags = rat->flags;
  constexpr uint8_t kOwn = SMonster::kFlagAggressive, kType = SMonster::kFlagAggressionFromType;
  struct Case {
    bool attract;
    uint8_t flags;
    bool aggressiveType, ownEntry;
    int32_t radius;
    uint8_t after;
    int32_t counted;
  } cases[] = {
      {true, 0, true, false, 0, kOwn, 1},
      {true, kType, true, false, 0, kOwn, 1},
      {true, kOwn, true, false, 0, kOwn, 0},
      {true, kOwn | kType, true, false, 0, kOwn | kType, 0},
      {true, kOwn | kType, false, false, 0, kOwn, 1},
      {true, 0, true, true, 0, 0, 0},
      {true, 0, true, false, -1, 0, 0},
      {false, kOwn, false, false, 0, 0, 1},
      {false, kType, true, false, 0, 0, 1},
      {false, kType, false, false, 0, kType, 0},
      {false, 0, true, false, 0, 0, 0},
      {false, kOwn, true, true, 0, kOwn, 0},
  };
  // The radius that just reaches the rat, wherever it went; -1 in a case: one less.
  int32_t ratX = 0, ratY = 0;
  ASSERT_TRUE(s.MapToWindow(s.map, rat->x, rat->y, ratX, ratY));
  const int32_t reach = std::max(std::abs(ratX - s.cellX), std::abs(ratY - s.cellY));
  ASSERT_GT(reach, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attract " << c.attract << " flags " << int(c.flags) << " type "
                                    << c.aggressiveType << " entry " << c.ownEntry << " radius " << c.radius);
    rat->flags = c.flags;
    rat->type = c.aggressiveType ? ratType : calmType;
    rat->entryId = c.ownEntry ? entryId : 0;
    EXPECT_EQ(s.SetMonstersAggressive(reach + c.radius, c.attract), c.counted);
    EXPECT_EQ(rat->flags, c.after);
  }
  rat->flags = keptFlags;
  rat->type = ratType;
  rat->entryId = entryId;
}

}  // namespace
