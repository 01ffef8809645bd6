// Missiles, line searches, spell events and monster information on a small in-memory dungeon window.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"

namespace {

// These are positions in the object table, so they hold only while the MagicDungeon constructor
// adds its kinds in the same order: 5, 35, 19, 4. Swapping two kinds there would still compile,
// but the cases would test the wrong object.
enum ObjectIndex : uint16_t { kWallIndex = 0, kWeb = 1, kAltar = 2, kPlant = 3 };

// A 35 x 35 dungeon window (r = 7) with the player in the middle, facing north, and four kinds of
// centre object: a wall, a web, a kind-19 object and a kind that never stops a missile.
struct MagicDungeon {
  MagicDungeon() {
    for (uint8_t kind : {uint8_t(5), uint8_t(35), uint8_t(19), uint8_t(4)}) {
      auto object = std::make_unique<SMapObject>();
      object->kind = kind;
      objects.objects.Add(std::move(object));
    }
    // The table pointer is a static of SGame, shared by all tests of the process. The old value is
    // kept here and put back by the destructor; without that, a later test could read a table that
    // died with this fixture.
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    auto level = std::make_unique<SDungeonMap>(nullptr, &world);
    level->name = "base_d9";
    level->AllocExploredBits();
    // The raw pointer has to be taken before the move empties the local unique_ptr. The map keeps
    // its address once world.maps owns it.
    world.currentMap = level.get();
    world.maps.push_back(std::move(level));
    state.BuildWindowTables(7, 35);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    // Whichever section a window cell falls in, its lookups reach the one level, as a dungeon has
    // no neighbouring tiles. The window is 7 + 21 + 7 = 35 cells wide, so cell 17 is its middle.
    for (auto& section : state.sectionMaps) section = world.currentMap;
    state.cellX = state.cellY = 17;
    state.facing = 0;
  }
  ~MagicDungeon() { SGame::mapObjectTable = previousTable; }

  // The result of GetCell is dereferenced unchecked, and GetCell gives null outside the window, so
  // both coordinates must be 0 to 34.
  SMapCell& Cell(int x, int y) { return *state.GetCell(x, y); }
  // An entry id of 0 leaves the object without an entry, which is not the same as an entry whose
  // flags are 0.
  void Put(int x, int y, uint16_t object, uint8_t entryId = 0) {
    Cell(x, y).section3Object = object;
    Cell(x, y).section3Entry = entryId;
  }
  // The reference stays good when more entries are added, since the vector holds pointers and
  // growing it does not move the entries themselves.
  SMapEntry& AddEntry(uint8_t id, uint8_t flags) {
    auto entry = std::make_unique<SMapEntry>();
    entry->id = id;
    entry->flags = flags;
    state.map->entries.push_back(std::move(entry));
    return *state.map->entries.back();
  }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  SDungeonWorld world;
  SStateGame state;
};

TEST(MissileStops, ByOccupantsAndCentreObjectKind) {
  struct Case {
    const char* what;
    uint16_t object;
    int entryFlags;  // -1: no entry
    bool occupant;
    bool playerCell;
    bool stops;
  };
  const Case cases[] = {
      {"empty cell", SMapCell::kNone, -1, false, false, false},
      {"a creature", SMapCell::kNone, -1, true, false, true},
      {"a wall", kWallIndex, -1, false, false, true},
      {"an absent wall", kWallIndex, 0, false, false, false},
      {"a web", kWeb, SMapEntry::kFlagReleased, false, false, true},
      {"a web with flag 2", kWeb, SMapEntry::kFlagReleased | 2, false, false, false},
      {"a web without an entry", kWeb, -1, false, false, false},
      {"an altar", kAltar, -1, false, false, true},
      {"an altar in the player's cell", kAltar, -1, false, true, false},
      {"a plant", kPlant, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MagicDungeon d;
    // The player stands on (17, 17). The other cases use the cell three to the north, so one case
    // alone is decided by the player's own cell.
    const int x = 17, y = c.playerCell ? 17 : 14;
    uint8_t id = 0;
    // Flags of 0 still make an entry, and that is what turns the wall into an absent one. With -1
    // the id stays 0 and the object stands there without an entry.
    if (c.entryFlags >= 0) id = d.AddEntry(7, uint8_t(c.entryFlags)).id;
    d.Put(x, y, c.object, id);
    // No monster with id 3 is added to the map, so the stop has to come from the occupant number
    // in the cell.
    if (c.occupant) SStateGame::SetOccupant(d.Cell(x, y), 1, 3);
    // 9 is no side number, so reading -1 afterwards shows that StopsMissile writes the side in
    // each case, also when it returns false.
    int32_t side = 9;
    EXPECT_EQ(d.state.StopsMissile(&d.Cell(x, y), x, y, 0, side), c.stops);
    EXPECT_EQ(side, -1);
  }
}

// The wall stops the missile at each step; what changes is the side reported. It is -1 until the
// struck face has an object, and -1 again while that object's entry has flags 0.
TEST(MissileStops, AWallGivesTheStruckSideOnlyWhenItCarriesAPresentSideObject) {
  MagicDungeon d;
  d.Put(17, 14, kWallIndex);
  int32_t side = 0;
  EXPECT_TRUE(d.state.StopsMissile(&d.Cell(17, 14), 17, 14, 0, side));
  EXPECT_EQ(side, -1) << "no side object";
  // Direction 0 flies north, so the face it meets is the opposite one, (0 + 2) % 4 = 2. An object
  // on another side would not be reported.
  d.Cell(17, 14).sideObject[2] = kPlant;
  EXPECT_TRUE(d.state.StopsMissile(&d.Cell(17, 14), 17, 14, 0, side));
  EXPECT_EQ(side, 2) << "flying north strikes the south side";
  d.AddEntry(5, 0);
  d.Cell(17, 14).sideEntry[2] = 5;
  EXPECT_TRUE(d.state.StopsMissile(&d.Cell(17, 14), 17, 14, 0, side));
  EXPECT_EQ(side, -1) << "the side's entry is absent";
  int32_t tx = 0, ty = 0;
  // The search starts at (17, 17), passes rows 16 and 15 and ends at the wall in row 14. The
  // side's entry is still absent here, so a target is found but without a side.
  EXPECT_TRUE(d.state.FindSpellTarget(17, 17, 0, tx, ty, side, false));
  EXPECT_EQ(side, -1);
  // Cutting the link to entry 5 makes the side object present again, so the next search reports
  // side 2.
  d.Cell(17, 14).sideEntry[2] = 0;
  EXPECT_TRUE(d.state.FindSpellTarget(17, 17, 0, tx, ty, side, false));
  EXPECT_EQ(tx, 17);
  EXPECT_EQ(ty, 14);
  EXPECT_EQ(side, 2);
}

// The wall's own cell is counted: a wall in row 17 - 3 = 14 gives 3. Open ground gives 6 although
// a wall seven cells ahead gives 7, so the open result is not simply the longest reach.
TEST(LineSearches, CountCellsAheadAsTheWaveUsesIt) {
  struct Case {
    const char* what;
    int wallAt;  // cells ahead, 0 none
    bool creatureFirst;
    int expected;
  };
  const Case cases[] = {
      {"a wall next", 1, false, 1},
      {"open ground", 0, false, 6},
      {"a wall seven cells ahead", 7, false, 7},
      {"a wall three ahead", 3, false, 3},
      {"a creature does not end the count", 0, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MagicDungeon d;
    // 0 stands for no wall and must be skipped, since 17 - 0 would put the wall into the cell the
    // count starts from.
    if (c.wallAt != 0) d.Put(17, 17 - c.wallAt, kWallIndex);
    if (c.creatureFirst) SStateGame::SetOccupant(d.Cell(17, 16), 1, 3);
    EXPECT_EQ(d.state.CountCellsAhead(17, 17, 0), c.expected);
  }
  MagicDungeon edge;
  // From row 2 only rows 1 and 0 are left to the north, so the window's edge cuts the count below
  // the 6 of open ground.
  EXPECT_EQ(edge.state.CountCellsAhead(17, 2, 0), 2) << "the window ends after two cells";
}

TEST(LineSearches, FindLineTargetForThePlayerAndForMonsters) {
  MagicDungeon d;
  int32_t x = 0, y = 0;
  // The last argument chooses who searches: false for the player, who looks for walls, true for a
  // monster, who looks for the player.
  EXPECT_FALSE(d.state.FindLineTarget(17, 17, 0, x, y, false)) << "nothing within seven cells";
  d.Put(17, 11, kWallIndex);
  EXPECT_TRUE(d.state.FindLineTarget(17, 17, 0, x, y, false));
  EXPECT_EQ(y, 11);
  // A monster north of the player looking south finds the player before the wall behind.
  d.Put(17, 19, kWallIndex);
  // From row 14 southwards the player in row 17 is three cells away and the wall in row 19 five,
  // so the nearer one must be returned.
  EXPECT_TRUE(d.state.FindLineTarget(17, 14, 2, x, y, true));
  EXPECT_EQ(y, 17);
  // Looking north it meets the wall, which is no target for a monster.
  EXPECT_FALSE(d.state.FindLineTarget(17, 14, 0, x, y, true));
  EXPECT_FALSE(d.state.FindLineTarget(17, 1, 0, x, y, false)) << "the window edge";
}

// The second argument comes back when the name is null or not listed. A listed 0, as for
// bres_massdrain, is a real placement and must not be taken for a missing one.
TEST(SpellPictures, PlacementValuesAndDefaults) {
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_fireball-move", 4000), 9000);
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_curse", 4000), 12000);
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_lightning", 4000), -7000);
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_massdrain", 4000), 0);
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_Fireball", 4000), 4000) << "names match exactly";
  EXPECT_EQ(SStateGame::SpellPicturePlacement("bres_unknown", 2000), 2000);
  EXPECT_EQ(SStateGame::SpellPicturePlacement(nullptr, 4000), 4000);
}

// ---- Spell events.

TEST(SpellEvents, MapFlagsRefuseMarkRecallAndTownPortal) {
  struct Case {
    uint16_t flags;
    int kind;
    const char* message;
  };
  // With 0x408 both flags are set and the mark gets the message of flag 0x8, so for a mark that
  // flag has to win over 0x400.
  const Case cases[] = {
      {0x400, SGameEvent::kMark, "La magie de t$l$portation est sans effet ici."},
      {0x400, SGameEvent::kRecall, "La magie de t$l$portation est sans effet ici."},
      {0x400, SGameEvent::kTownPortal, "La magie de t$l$portation est sans effet ici."},
      {0x8, SGameEvent::kMark, "Vous ne pouvez pas m$moriser cet endroit."},
      {0x408, SGameEvent::kMark, "Vous ne pouvez pas m$moriser cet endroit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MagicDungeon d;
    d.state.map->flags = c.flags;
    SGameEvent event;
    event.kind = c.kind;
    // Through the queue, as a cast spell sends it.
    d.state.events.push_back(event);
    // Processing takes the cast event off the queue and leaves the refusal in its place. The size
    // is therefore still 1, and the first event is now the message.
    d.state.ProcessEvent(false);
    ASSERT_EQ(d.state.events.size(), 1u);
    EXPECT_EQ(d.state.events[0].text, c.message);
    EXPECT_EQ(d.state.events[0].buttonMask, 1);
    EXPECT_EQ(d.state.playMode, 1);
    EXPECT_EQ(d.state.activeDialog, nullptr);
  }
}

// Without a threat the item choice opens (on the sample game: WharfSampleGameTest).
TEST(SpellEvents, EnchantAndRechargeWaitUntilNothingThreatens) {
  // A counter of 4 and one of 3 both count as a threat. Each refusal is queued as a message in the
  // order of the calls, so the recharge text comes first.
  for (int threat : {4, 3}) {
    SCOPED_TRACE(threat);
    MagicDungeon d;
    d.state.threatCounter = threat;
    d.state.OpenRechargeFromSpell();
    d.state.OpenEnchantFromSpell(40);
    ASSERT_EQ(d.state.events.size(), 2u);
    EXPECT_EQ(d.state.events[0].text, "Impossible de recharger une baguette pendant une menace ennemie.");
    EXPECT_EQ(d.state.events[1].text, "Impossible d'enchanter des objets pendant une menace ennemie.");
    EXPECT_EQ(d.state.activeDialog, nullptr);
    EXPECT_EQ(d.state.playMode, 1);
  }
}

TEST(SpellEvents, QueuedPowerKeepsItsLowSixteenBitsAndASecondMonsterInfoIsDropped) {
  MagicDungeon d;
  // The power is cut to 16 bits: 0x12345 & 0xFFFF = 0x2345.
  d.state.QueueSpellEvent(SGameEvent::kEnchant, 0x12345);
  ASSERT_EQ(d.state.events.size(), 1u);
  EXPECT_EQ(d.state.events[0].power, 0x2345);
  SMonster monster;
  d.state.QueueMonsterInfo(0, *d.state.map, monster, 25);
  // One monster information is already waiting, so this one is dropped. The queue holds the
  // enchant event and the first request, whose power stays 25 and is not raised to 60.
  d.state.QueueMonsterInfo(0, *d.state.map, monster, 60);
  ASSERT_EQ(d.state.events.size(), 2u);
  EXPECT_EQ(d.state.events[1].kind, SGameEvent::kMonsterInfo);
  EXPECT_EQ(d.state.events[1].power, 25);
}

// Surface tiles named like the world's, some of them towns with their portal object.
struct Surface {
  Surface() {
    world.surfacePrefix = "base_s";
    state.world = &world;
  }
  // The name is the prefix and two digits for each coordinate, so Tile(5, 5) is base_s0505. The
  // surface flag is added whatever the caller passes.
  SDungeonMap& Tile(int tx, int ty, uint16_t flags) {
    auto tile = std::make_unique<SDungeonMap>(nullptr, &world);
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%02d%02d", tx, ty);
    tile->name = std::string("base_s") + digits;
    tile->flags = uint16_t(flags | SDungeonMap::kFlagSurfaceTile);
    world.maps.push_back(std::move(tile));
    return *world.maps.back();
  }
  void Portal(SDungeonMap& on, const std::string& name) {
    names.push_back(name);
    auto entry = std::make_unique<SMapEntry>();
    entry->names = std::make_unique<SMapEntryNames>();
    entry->names->name = names.back().c_str();
    on.entries.push_back(std::move(entry));
  }
  // A town with its own portal.
  SDungeonMap& Town(int tx, int ty) {
    SDungeonMap& town = Tile(tx, ty, 0x200);
    Portal(town, town.name + "townportal");
    return town;
  }
  // The middle of a tile, in the world's position that counts tiles from 0.
  void StandOn(int tx, int ty) {
    // Tile numbers count from 1 and positions from 0: tile 20 gives (20 - 1) * 21 + 10 = 409, the
    // middle of its 21 cells.
    world.partyX = (tx - 1) * 21 + 10;
    world.partyY = (ty - 1) * 21 + 10;
    // The current map is the first one made, so a test must create the tile the player stands on
    // before the others.
    state.map = world.maps.front().get();
  }
  std::vector<std::string> names = std::vector<std::string>();
  SDungeonWorld world;
  SStateGame state;
};

TEST(TownPortal, TheNearestOtherTownInRingOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> towns;
    const char* expected;  // null: the no-portal message
  };
  // Rings grow around tile (20, 20), and the order within a ring is the row above, the row below,
  // the west column, then the east. (21, 19) beats (20, 21) for that reason, and (21, 20) in ring
  // 1 beats (18, 18) in ring 2. Tile 39 is 19 rings away and found, tile 40 is not.
  const Case cases[] = {
      {"the own tile never", {{20, 20}}, nullptr},
      {"the row above before the row below", {{20, 21}, {21, 19}}, "base_s2119townportal"},
      {"west along the row above first", {{21, 19}, {19, 19}}, "base_s1919townportal"},
      {"the row below before the west column", {{19, 20}, {21, 21}}, "base_s2121townportal"},
      {"the west column before the east", {{21, 20}, {19, 20}}, "base_s1920townportal"},
      {"a nearer ring first", {{18, 18}, {21, 20}}, "base_s2120townportal"},
      {"nineteen rings reach", {{39, 20}}, "base_s3920townportal"},
      {"twenty do not", {{40, 20}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s;
    s.Tile(20, 20, 0x200);
    s.Portal(*s.world.maps.back(), "base_s2020townportal");
    // The start tile already exists with its portal, so it is not made a second time when a case
    // lists it.
    for (auto [tx, ty] : c.towns)
      if (tx != 20 || ty != 20) s.Town(tx, ty);
    s.StandOn(20, 20);
    s.state.CastTownPortal();
    ASSERT_EQ(s.state.events.size(), 1u);
    if (c.expected != nullptr) {
      EXPECT_EQ(s.state.events[0].kind, SGameEvent::kTravel);
      EXPECT_EQ(s.state.events[0].target, c.expected);
      EXPECT_EQ(s.state.events[0].moveMode, 1);
    } else {
      EXPECT_EQ(s.state.events[0].kind, SGameEvent::kMessage);
      EXPECT_EQ(s.state.events[0].text, "Aucun portail de ville n'a $t$ trouv$.");
    }
  }
}

// Both towns of ring 1 drop out: (21, 20) has the town flag but no portal, and the portal name of
// (20, 19) is met first in tile (5, 5). The town five rings away is left. This needs tile (5, 5)
// to be made before (20, 19).
TEST(TownPortal, ATownWithoutItsOwnPortalObjectDoesNotCount) {
  Surface s;
  s.Tile(20, 20, 0);
  SDungeonMap& elsewhere = s.Tile(5, 5, 0);
  s.Tile(21, 20, 0x200);                        // no portal object at all
  s.Portal(elsewhere, "base_s2019townportal");  // found first in another map
  s.Town(20, 19);
  s.Town(25, 20);
  s.StandOn(20, 20);
  s.state.CastTownPortal();
  ASSERT_EQ(s.state.events.size(), 1u);
  EXPECT_EQ(s.state.events[0].target, "base_s2520townportal");
}

TEST(LockQuestion, KeepsTheLockAndOffersTheAnswersAsked) {
  MagicDungeon d;
  SMapObject chest;
  chest.kind = 7;
  SMapEntry& entry = d.AddEntry(4, SMapEntry::kFlagReleased);
  d.state.QueueLockQuestion("Locked.", d.state.map, &entry, &d.Cell(17, 16), &chest, true, false, true);
  ASSERT_EQ(d.state.events.size(), 1u);
  EXPECT_EQ(d.state.events[0].kind, SGameEvent::kLockQuestion);
  EXPECT_EQ(d.state.lockEntry, nullptr) << "the question waits its turn";
  // Taking the question off the queue is what copies its entry, object and kind into the state;
  // lockKind 7 is the chest's own kind.
  d.state.ProcessEvent(false);
  EXPECT_EQ(d.state.lockEntry, &entry);
  EXPECT_EQ(d.state.lockObject, &chest);
  EXPECT_EQ(d.state.lockDoor, nullptr) << "only a door is a door";
  EXPECT_EQ(d.state.lockKind, 7);
  EXPECT_EQ(d.state.playMode, 1) << "no box is showing to answer";
  // Open on anything but a door does nothing, not even a trap.
  entry.state = 3 << 10;
  chest.flags = 1 << 4;
  d.state.OpenLock();
  EXPECT_EQ(entry.state, 3 << 10);
}

TEST(MonsterInfo, LinesByPower) {
  SMonsterType creature;
  creature.displayName = "Wolf";
  creature.level = 3;
  creature.maxHitPoints = 30;
  creature.experience = 120;
  creature.strength = 12;
  creature.dexterity = 9;
  SMonsterType person;
  person.displayName = "Miller";
  person.category = 4;
  person.perception = 17;
  struct Case {
    const SMonsterType* type;
    int power;
    const char* text;
  };
  // The cases sit on both sides of the limits. A person gets the perception above 20, a creature
  // gets current and full hit points from 20 on, and 31 already adds the experience.
  const Case cases[] = {
      {&person, 20, "Miller\r"},
      {&person, 21, "Miller\rPerception: 17"},
      {&creature, 19, "Wolf\rNiveau: 3\rSant$: 21\r"},
      {&creature, 20, "Wolf\rNiveau: 3\rSant$ 21/30\r"},
      {&creature, 31, "Wolf\rNiveau: 3\rSant$ 21/30\rExperience provided: 120\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    MagicDungeon d;
    SMonster monster;
    monster.type = c.type;
    monster.hitPoints = 21;
    d.state.ShowMonsterInfo(d.state.map, &monster, c.power);
    ASSERT_EQ(d.state.events.size(), 1u);
    EXPECT_EQ(d.state.events[0].text, c.text);
  }
  for (int power : {41, 51}) {
    SCOPED_TRACE(power);
    MagicDungeon d;
    SMonster monster;
    monster.type = &creature;
    monster.hitPoints = 21;
    d.state.ShowMonsterInfo(d.state.map, &monster, power);
    ASSERT_EQ(d.state.events.size(), 1u);
    const std::string& text = d.state.events[0].text;
    // Only a part of the text is compared, because the lines after the endurance label are not
    // fixed here. The effects must be there at 51 and missing at 41.
    EXPECT_NE(text.find("Strength: 12\rDexterity: 9\rEndurance: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Effets: ") != std::string::npos, power > 50) << text;
  }
}

}  // namespace
