// Walking the sample world under a fake clock: the update's passes, steps, bumps, turns and held keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameEvent.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSounds.h"
#include "Script/SScriptFunction.h"
#include "Script/SScriptValue.h"
#include "States/SStateGame.h"
#include "States/STownsperson.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"
#include "support/WorldImage.h"

namespace {

class Walking : public OrvaneTest::SampleGameTest {
 protected:
  // The steps the statistics counted.
  uint32_t Steps() const { return uint32_t(stats->stats[StatsAndAchievements::kStepCount]); }
  // The first room of the level below the village, facing north.
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 2, 3);
    return s;
  }
  // Frames of 10 ms until the state is idle; the time it took.
  uint32_t RunUntilIdle(SStateGame& s) {
    uint32_t elapsed = 0;
    while ((s.stepping || s.bumping || s.turning) && elapsed < 5000) {
      Frame(10);
      elapsed += 10;
    }
    return elapsed;
  }
  // Puts the player on a free cell beside one that blocks; the direction of that one, or -1.
  int32_t BlockedDirection(SStateGame& s) {
    for (int32_t y = 1; y + 1 < s.windowSize; ++y)
      for (int32_t x = 1; x + 1 < s.windowSize; ++x) {
        if (s.IsCellBlocked(nullptr, 0, x, y) || s.GetCell(x, y) == nullptr) continue;
        for (int32_t d = 0; d < 4; ++d) {
          const int32_t nx = x + SStateGame::kDirectionOffsets[d][0];
          const int32_t ny = y + SStateGame::kDirectionOffsets[d][1];
          SMapCell* next = s.GetCell(nx, ny);
          if (next == nullptr || next->occupantSlots != 0 || !s.IsCellBlocked(nullptr, d, nx, ny)) continue;
          s.cellX = x;
          s.cellY = y;
          return d;
        }
      }
    return -1;
  }
};

// The tickers' last instants are the game object's, and tickers A and L run at its periods.
TEST_F(Walking, TheTickersKeepTheirInstantsInTheGameObjectAtItsPeriods) {
  SStateGame& s = Start();
  Frame(1);
  for (int t = 0; t < SStateGame::kTickerCount; ++t) {
    EXPECT_LE(game().tickerTimes[t], s.tickTime) << t;
    EXPECT_GT(game().tickerTimes[t] + s.TickerPeriod(t), s.tickTime) << t;
  }
  game().tickPeriod = 1000;
  game().secondTickPeriod = 500;
  Frame(1);
  const int64_t a = game().tickerTimes[SStateGame::kA], l = game().tickerTimes[SStateGame::kL];
  Frame(400);
  EXPECT_EQ(game().tickerTimes[SStateGame::kA], a);
  EXPECT_EQ(game().tickerTimes[SStateGame::kL], l);
  Frame(700);
  EXPECT_EQ(game().tickerTimes[SStateGame::kA], a + 1000);
  EXPECT_EQ(game().tickerTimes[SStateGame::kL], l + 1000);
}

TEST_F(Walking, AFrameRunsTheEventQueueOnceForEachTickItOwes) {
  SStateGame& s = Start();
  Frame(1);  // settle the tickers at the entry time
  // Events that do nothing but leave the queue, one for each tick of the event ticker (15 ms): six
  // or seven in a frame of 100 ms.
  s.events.clear();
  for (int i = 0; i < 12; ++i) s.QueueEvent(SGameEvent{});
  Frame(100);
  const size_t taken = 12 - s.events.size();
  EXPECT_GE(taken, 6u);
  EXPECT_LE(taken, 7u);
  s.events.clear();

  // Time in a full-screen dialog is not added to the state's clock.
  const int64_t before = s.tickTime;
  for (int32_t mode : {7, 12, 15, 16}) {
    s.playMode = mode;
    Frame(500);
    EXPECT_EQ(s.tickTime, before) << mode;
  }
  s.playMode = 1;

  // No health: the death screen at once, even with a dialog open.
  s.activeDialog = &s.restDialog;
  game().player.health = 0;
  EXPECT_EQ(Frame(10), 7);
  EXPECT_EQ(s.gameRunning, 0);
  s.activeDialog = nullptr;
}

// While the pickpocket question shows, the monsters and the townsfolk stand still; doors, lights, the
// sky and the event queue go on.
TEST_F(Walking, ThePickpocketQuestionHoldsOnlyTheCreatures) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 16, 13);
  Frame(1);
  auto run = [&](uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) Frame(20);
  };
  struct Where {
    int32_t x, y, timer;
  };
  // Where the townsfolk stand and how far their walks and waits have run.
  auto townsfolk = [&] {
    std::vector<Where> at;
    for (const auto& m : s.map->monsters) {
      int32_t timer = 0;
      for (const auto& person : s.townsfolk)
        if (person->monster == m.get()) timer = person->timer;
      at.push_back({m->x, m->y, timer});
    }
    return at;
  };
  const std::vector<Where> before = townsfolk();
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(s.townsfolk.empty());
  ASSERT_NE(s.skyPresetFlags, 0) << "the village's sky drifts";
  const int32_t sky = s.dungeonView.skyAngle;
  s.playMode = 13;
  run(3000);
  const std::vector<Where> after = townsfolk();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].x, before[i].x) << i;
    EXPECT_EQ(after[i].y, before[i].y) << i;
    EXPECT_EQ(after[i].timer, before[i].timer) << i;
  }
  EXPECT_NE(s.dungeonView.skyAngle, sky) << "the sky goes on";
  s.playMode = 1;
  run(3000);
  const std::vector<Where> moving = townsfolk();
  bool changed = false;
  for (size_t i = 0; i < before.size(); ++i) changed = changed || moving[i].timer != before[i].timer;
  EXPECT_TRUE(changed) << "the townsfolk go on";
}

TEST_F(Walking, StepsBumpsAndTurnsTakeTheirTime) {
  struct Case {
    const char* what;
    bool fast;
    int32_t key;
    uint32_t lowest, highest;
  };
  const Case cases[] = {
      {"step", false, 1, 470, 490},
      {"fast step", true, 1, 270, 290},
      {"turn", false, 5, 450, 460},
      {"fast turn", true, 5, 300, 310},
  };
  SStateGame& s = Start();
  for (const Case& c : cases) {
    game().preferences.fastMovementIsEnabled = c.fast;
    const int32_t x = s.cellX, y = s.cellY, angle = s.facing;
    const uint32_t minutes = s.gameMinutes;
    EXPECT_EQ(s.OnKeyDown(c.key), 0) << c.what;
    s.OnKeyUp(c.key);
    const uint32_t took = RunUntilIdle(s);
    EXPECT_GE(took, c.lowest) << c.what;
    EXPECT_LE(took, c.highest) << c.what;
    EXPECT_EQ(s.subX, 0x8000) << c.what;
    EXPECT_EQ(s.subY, 0x8000) << c.what;
    if (c.key == 1) {
      EXPECT_EQ(s.cellY, y - 1) << c.what << ": one cell north";
      EXPECT_EQ(s.gameMinutes, minutes + 1) << c.what << ": a step is one game minute";
      // Back where we came from for the next case.
      s.TryStep(2, 0);
      RunUntilIdle(s);
    } else {
      EXPECT_EQ(s.cellX, x) << c.what;
      EXPECT_EQ(s.facing, (angle + 90) % 360) << c.what;
      EXPECT_EQ(s.gameMinutes, minutes) << c.what << ": a turn takes no game time";
      s.facing = angle;
    }
  }
}

// The step decision as one table, on a free cell of the first room facing north: what the cell ahead
// or the player's state makes of a step.
TEST_F(Walking, TheStepDecision) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  SMonster* wolf = s.map->FindMonsterById(2);
  ASSERT_NE(wolf, nullptr);
  const SMonsterType* wolfType = wolf->type;
  const SMonsterType* villager = game().monsterTypes.FindType("base_villager");
  ASSERT_NE(villager, nullptr);
  const SMapCell rock = *s.GetCell(0, 3);     // a wall stands in it
  const SMapCell stairs = *s.GetCell(19, 9);  // the stairs up: used, not walked into
  auto effect = [&](int category, int16_t value) {
    auto e = std::make_unique<SPlayerEffect>();
    e->category = uint8_t(category);
    e->value = value;
    player.effects[category].push_back(std::move(e));
  };
  enum Outcome { kNothing, kStep, kBump, kUse };
  struct Case {
    const char* what;
    std::function<void(SMapCell& ahead)> set;
    Outcome outcome;
  } cases[] = {
      {"a free cell", [](SMapCell&) {}, kStep},
      {"the key still blocked", [&](SMapCell&) { s.blockedKey = 1; }, kNothing},
      {"another key blocked", [&](SMapCell&) { s.blockedKey = 2; }, kStep},
      {"paralysed", [&](SMapCell&) { effect(SPlayer::kCategoryParalysis, 1); }, kBump},
      // A negative carrying bonus takes the capacity to nothing.
      {"overloaded", [&](SMapCell&) { effect(10, -30000); }, kBump},
      {"a creature ahead", [&](SMapCell& ahead) { SStateGame::SetOccupant(ahead, 1, 2); }, kBump},
      {"a townsperson ahead makes way",
       [&](SMapCell& ahead) {
         wolf->type = villager;
         SStateGame::SetOccupant(ahead, 1, 2);
       },
       kStep},
      {"a wall", [&](SMapCell& ahead) { ahead = rock; }, kBump},
      {"stairs", [&](SMapCell& ahead) { ahead = stairs; }, kUse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoTo("base_d1", 4, 3, 0);
    SMapCell& ahead = *s.GetCell(s.cellX, s.cellY - 1);
    const SMapCell kept = ahead;
    const int32_t x = s.cellX, y = s.cellY;
    const uint32_t minutes = s.gameMinutes;
    s.events.clear();
    c.set(ahead);
    s.TryStep(0, 1);
    EXPECT_EQ(s.stepping, c.outcome == kStep);
    EXPECT_EQ(s.bumping, c.outcome == kBump);
    EXPECT_EQ(s.gameMinutes, minutes + (c.outcome == kStep ? 1u : 0u)) << "a step is a minute";
    if (c.outcome == kUse) {
      EXPECT_FALSE(s.events.empty()) << "the stairs ask";
    }
    if (std::string(c.what) == "overloaded") {
      EXPECT_EQ(s.events.size(), 1u) << "the overload message";
    }
    RunUntilIdle(s);
    EXPECT_EQ(s.cellY, c.outcome == kStep ? y - 1 : y);
    EXPECT_EQ(s.cellX, x);
    // Put everything back.
    s.GetCell(x, y - 1)[0] = kept;
    wolf->type = wolfType;
    player.effects[SPlayer::kCategoryParalysis].clear();
    player.effects[10].clear();
    s.blockedKey = 0;
    s.events.clear();
  }
}

// From the west edge of a village tile (window x = r) a step west reloads the window on the tile to
// the west and arrives on its east edge.
TEST_F(Walking, AStepWestOverTheTilesEdgeEntersTheNeighbouringTile) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 0, 10, 1);  // on the road, facing west
  ASSERT_EQ(s.cellX, s.radius);
  s.TryStep(3, 3);
  RunUntilIdle(s);
  EXPECT_EQ(s.map->name, "base_s0704");
  EXPECT_EQ(s.GetMapX(), 20);
  EXPECT_EQ(s.GetMapY(), 10);
  EXPECT_EQ(s.cellX, s.radius + 20);
  EXPECT_EQ(s.subX, 0x8000);
}

// Past a tile with no neighbour the window's cells belong to no map: a step there bumps, as into a
// wall, on every side of the world (the old road south, the north end's road, the woods, the east
// field's far side).
TEST_F(Walking, TheWorldsEdgeStopsTheParty) {
  struct Edge {
    const char* map;
    int32_t direction;  // 0 north .. 3 west
  };
  for (const Edge& edge : {Edge{"base_s0805", 2}, Edge{"base_s0803", 0}, Edge{"base_s0703", 0},
                           Edge{"base_s0703", 3}, Edge{"base_s0904", 1}}) {
    SCOPED_TRACE(std::string(edge.map) + " direction " + std::to_string(edge.direction));
    SStateGame& s = StartExploring();
    SDungeonMap* tile = game().currentWorld->FindMap(edge.map);
    ASSERT_NE(tile, nullptr);
    // A cell of the tile's outermost row or column on that side that the party can stand on.
    const std::vector<SMapCell> cells = tile->ReadStoredCells();
    const int32_t last = SDungeonMap::kSurfaceSize - 1;
    int32_t x = -1, y = -1;
    for (int32_t i = 0; i <= last && x < 0; ++i) {
      const int32_t cx = edge.direction == 1 ? last : edge.direction == 3 ? 0 : i;
      const int32_t cy = edge.direction == 0 ? 0 : edge.direction == 2 ? last : i;
      if (s.CanPartyStandOn(*tile, cells[size_t(cy) * tile->width + cx], cx, cy)) x = cx, y = cy;
    }
    ASSERT_GE(x, 0) << "the tile has a way to its edge";
    GoTo(edge.map, x, y, edge.direction);
    const int32_t cellX = s.cellX, cellY = s.cellY;
    const uint32_t minutes = s.gameMinutes;
    s.TryStep(edge.direction, 1);
    EXPECT_TRUE(s.bumping);
    EXPECT_FALSE(s.stepping);
    RunUntilIdle(s);
    EXPECT_EQ(s.map->name, edge.map);
    EXPECT_EQ(s.cellX, cellX);
    EXPECT_EQ(s.cellY, cellY);
    EXPECT_EQ(s.gameMinutes, minutes);
  }
}

// A world's dungeon level whose outermost column has an open cell: the wharf with its east wall taken out
// of the quay's row. The window runs on past the level's stored cells, where no map holds a cell: a step
// there bumps, a monster may not go there, and a script's move there leaves the party where it stands.
TEST_F(Walking, ADungeonsOpenEdgeStopsThePartyAndTheMonsters) {
  OrvaneTest::TempDir user{"orvane-edge-"};
  startOptions.user = user.path();
  StartExploring();
  OrvaneTest::WorldImage opened = OrvaneTest::WorldImage::Sample("OrvaneBase.pdb");
  const SDungeonMap* wharf = game().currentWorld->FindMap("base_wharf");
  ASSERT_NE(wharf, nullptr);
  ASSERT_EQ(wharf->areaW, 9);
  opened.CellAsAnother(*wharf, {8, 2}, {7, 2});
  opened.InstallIn(driver->DocumentsFolder(), "OrvaneBase.pdb");

  SStateGame& s = StartExploring();
  ASSERT_GT(s.windowSize, 10);
  GoTo("base_wharf", 7, 2, 3);
  s.TryStep(1, 1);
  RunUntilIdle(s);
  ASSERT_EQ(s.cellX, 8) << "the opened cell is floor";
  const uint32_t minutes = s.gameMinutes;
  s.TryStep(1, 1);
  EXPECT_TRUE(s.bumping);
  EXPECT_FALSE(s.stepping);
  RunUntilIdle(s);
  EXPECT_EQ(s.map->name, "base_wharf");
  EXPECT_EQ(s.cellX, 8);
  EXPECT_EQ(s.cellY, 2);
  EXPECT_EQ(s.gameMinutes, minutes);

  SMonster* rat = PlaceNewMonster(s, "base_rat", 7, 2);
  ASSERT_NE(rat, nullptr);
  EXPECT_FALSE(s.IsCellBlocked(rat, 1, 8, 2));
  EXPECT_TRUE(s.IsCellBlocked(rat, 1, 9, 2));
  EXPECT_TRUE(s.IsCellBlocked(rat, 2, 8, 4)) << "below the quay";

  s.MoveToPosition(12, 2);
  EXPECT_EQ(s.cellX, 8);
  EXPECT_EQ(s.cellY, 2);
  driver.reset();
}

// On arrival the cell left behind hears its step-off first; then a door in the new cell is drawn
// again from inside, the new cell hears its step-on, and only then is the step counted. A plaque
// answers the step-off behind the player and the den's door the step-on ahead; the scripts' calls
// are watched instead of run.
TEST_F(Walking, AStepArrivesInOrder) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 19, 8, 0);  // the foot of the stairs, facing north up the corridor
  SEngineManager& engine = *game().engineManager;
  const SMapCell plaque = *s.GetCell(5, 1), door = *s.GetCell(19, 5);
  SMapObject* plaqueObject = plaque.GetSection3Object();
  SMapObject* doorObject = door.GetSection3Object();
  SMapEntry* doorEntry = s.map->FindEntryByName("base_d1_dendoor");
  ASSERT_TRUE(plaqueObject && doorObject && doorEntry && doorEntry->names);
  SMapCell& from = *s.GetCell(19, 8);
  SMapCell& to = *s.GetCell(19, 7);
  const SMapCell keptFrom = from, keptTo = to;
  const uint16_t plaqueMask = plaqueObject->eventMask, doorMask = doorObject->eventMask;
  const char* doorProgram = doorEntry->names->scriptProgram;
  plaqueObject->eventMask |= SEngineManager::kEventStepOff;
  doorObject->eventMask |= SEngineManager::kEventStepOn;
  doorEntry->names->scriptProgram = "base_d1_plaque";
  from = plaque;

  // The automap's record of the cell is made again whenever its view is built.
  SStateGame::CellMapView& toView = s.cellMapViews[size_t(7) * size_t(s.windowSize) + 19];
  constexpr uint16_t kUnbuilt = 0xFFFF;
  struct Heard {
    int32_t event;
    const SMapCell* cell;
    uint32_t steps;
    bool doorBuilt;
  };
  std::vector<Heard> heard;
  engine.SetCallHandler([&](const SScriptFunction&, const char*, SScriptValue&, SScriptValue&, SScriptValue&,
                            std::optional<SScriptValue>& result) {
    const int32_t event = engine.eventCode;
    if ((event == SEngineManager::kEventStepOn || event == SEngineManager::kEventStepOff) &&
        (heard.empty() || heard.back().event != event)) {
      heard.push_back({event, engine.contextCell, Steps(), toView.ground != kUnbuilt});
      // What the step-on sees of the door must have been built after this.
      if (event == SEngineManager::kEventStepOff) toView.ground = kUnbuilt;
    }
    result = SScriptValue(0);
    return 0;
  });
  const uint32_t steps = Steps();
  s.TryStep(0, 1);
  ASSERT_TRUE(s.stepping);
  to = door;  // the decision is made: the door stands in the cell the player is arriving in
  for (int i = 0; i < 100 && s.stepping; ++i) Frame(10);
  engine.SetCallHandler(nullptr);
  from = keptFrom;
  to = keptTo;
  plaqueObject->eventMask = plaqueMask;
  doorObject->eventMask = doorMask;
  doorEntry->names->scriptProgram = doorProgram;

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].event, SEngineManager::kEventStepOff);
  EXPECT_EQ(heard[0].cell, &from);
  EXPECT_EQ(heard[0].steps, steps) << "not yet counted";
  EXPECT_EQ(heard[1].event, SEngineManager::kEventStepOn);
  EXPECT_EQ(heard[1].cell, &to);
  EXPECT_TRUE(heard[1].doorBuilt) << "the door is drawn from inside before the step-on";
  EXPECT_EQ(heard[1].steps, steps) << "counted after the step-on";
  EXPECT_EQ(Steps(), steps + 1);
}

// The 30 ms ticker brings the target panels up to date between moves, when the view asked for it or
// creatures changed cells; during a move the panels wait for its end.
TEST_F(Walking, TheThirtyMillisecondTickerRefreshesTheTargetPanels) {
  SStateGame& s = StartExploring();
  SMonster* rat = nullptr;
  struct Case {
    const char* what;
    bool request, moved, stepping;
    bool refreshed;
  } cases[] = {
      {"the view asks", true, false, false, true},
      {"creatures moved", false, true, false, true},
      {"nothing changed", false, false, false, false},
      {"while stepping", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoTo("base_d1", 19, 8, 0);
    Frame(1);
    rat = s.map->FindMonsterById(1);  // far off in the west: never what the player faces here
    ASSERT_NE(rat, nullptr);
    if (c.stepping) {
      s.TryStep(0, 1);
      ASSERT_TRUE(s.stepping);
    }
    s.target1 = rat;
    s.viewRefreshRequest = c.request;
    s.occupantsMoved = c.moved;
    Frame(30);
    EXPECT_EQ(s.target1 != rat, c.refreshed);
    EXPECT_EQ(s.viewRefreshRequest, c.request && !c.refreshed);
    RunUntilIdle(s);
  }
}

// The stream in the east field is three cells wide (columns 17 to 19 from row 14 down). A creature
// may not enter it where three of its cells lie across the move, but may along its edge or at a
// corner; a player out in it may only go back the way they came.
TEST_F(Walking, TheEastFieldsStreamIsABandThreeCellsWide) {
  SStateGame& s = StartExploring();
  GoTo("base_s0904", 15, 17, 3);
  SDungeonMap* field = s.map;
  auto at = [&](int32_t x, int32_t y) {
    int32_t wx = -1, wy = -1;
    EXPECT_TRUE(s.MapToWindow(field, x, y, wx, wy)) << x << ", " << y;
    return std::pair<int32_t, int32_t>{wx, wy};
  };
  struct Case {
    const char* what;
    int32_t direction, x, y;
    bool blocked;
  } cases[] = {
      {"into its west side", 1, 17, 17, true},   {"into its east side", 3, 19, 17, true},
      {"into its north end", 2, 18, 14, true},   {"a corner", 1, 17, 14, false},
      {"along its west edge", 2, 17, 16, false}, {"the grass beside it", 1, 16, 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [wx, wy] = at(c.x, c.y);
    EXPECT_EQ(s.IsCellBlocked(nullptr, c.direction, wx, wy), c.blocked);
  }

  // In the middle of the stream, having come from the east: back east, but not on across it.
  GoTo("base_s0904", 18, 17, 3);
  const auto [eastX, eastY] = at(19, 17);
  s.previousCellX = eastX;
  s.previousCellY = eastY;
  s.TryStep(3, 3);
  EXPECT_TRUE(s.bumping) << "further across";
  RunUntilIdle(s);
  s.TryStep(1, 4);
  EXPECT_TRUE(s.stepping) << "back where the player came from";
  RunUntilIdle(s);
  EXPECT_EQ(s.cellX, eastX);
}

TEST_F(Walking, ALongFrameMovesAtMostHalfACellAndStillStopsAtTheCentre) {
  SStateGame& s = Start();
  s.TryStep(0, 1);
  ASSERT_TRUE(s.stepping);
  const int32_t y = s.cellY;
  Frame(300);
  EXPECT_EQ(s.subY, 0x8000 - 0x8000) << "half a cell and no further";
  EXPECT_EQ(s.cellY, y);
  Frame(300);
  EXPECT_FALSE(s.stepping);
  EXPECT_EQ(s.cellY, y - 1);
  EXPECT_EQ(s.subY, 0x8000);
}

TEST_F(Walking, AWallBumpsAndBlocksOnlyItsKeyForHalfASecond) {
  SStateGame& s = Start();
  const int32_t d = BlockedDirection(s);
  ASSERT_GE(d, 0) << "the start cell has a wall beside it";
  const int32_t x = s.cellX, y = s.cellY;
  const uint32_t minutes = s.gameMinutes;
  s.TryStep(d, 3);
  EXPECT_TRUE(s.bumping);
  EXPECT_FALSE(s.stepping);
  EXPECT_EQ(s.blockedKey, 3);
  const uint32_t took = RunUntilIdle(s);
  EXPECT_GE(took, 300u);
  EXPECT_LE(took, 310u);
  EXPECT_EQ(s.cellX, x);
  EXPECT_EQ(s.cellY, y);
  EXPECT_EQ(s.subX, 0x8000);
  EXPECT_EQ(s.subY, 0x8000);
  EXPECT_EQ(s.gameMinutes, minutes) << "a bump takes no game time";
  // The same key again is ignored until the block runs out; another key is taken at once.
  s.TryStep(d, 3);
  EXPECT_FALSE(s.bumping);
  Frame(250);
  EXPECT_EQ(s.blockedKey, 0);
  s.TryStep(d, 3);
  EXPECT_TRUE(s.bumping);
  RunUntilIdle(s);
  s.TryStep(d, 4);
  EXPECT_TRUE(s.bumping) << "a different key";
  RunUntilIdle(s);
}

TEST_F(Walking, HeldKeysRepeatAndTurnLeftReleasesStrafeLeft) {
  SStateGame& s = Start();
  const int32_t y = s.cellY;
  s.OnKeyDown(1);
  // The held key starts the next step at the end of the update where the first arrives.
  for (int i = 0; i < 50; ++i) Frame(10);
  EXPECT_TRUE(s.stepping);
  EXPECT_EQ(s.cellY, y - 1);
  s.OnKeyUp(1);
  RunUntilIdle(s);
  EXPECT_EQ(s.cellY, y - 2);

  s.heldKeys[3] = 1;
  s.heldKeys[5] = 1;
  s.OnKeyUp(5);
  EXPECT_EQ(s.heldKeys[3], 0);
  EXPECT_EQ(s.heldKeys[5], 0);

  // A key pressed during a turn is kept with input queuing and starts once the turn ends.
  game().preferences.inputQueuingIsEnabled = true;
  s.OnKeyDown(5);
  s.OnKeyUp(5);
  s.OnKeyDown(6);
  s.OnKeyUp(6);
  EXPECT_EQ(s.pressedArrow, 6);
  const int32_t angle = s.facing;
  EXPECT_GT(RunUntilIdle(s), 800u) << "the queued turn followed the first";
  EXPECT_EQ(s.pressedArrow, 0);
  EXPECT_EQ(s.facing, angle);
}

TEST_F(Walking, FootstepsTwiceACellInADungeonOnceOnTheSurface) {
  SStateGame& s = Start();
  // In a dungeon the step sounds as it reaches the next cell, then quietly 60 ms later.
  const uint32_t before = s.footsteps;
  s.TryStep(0, 1);
  for (int i = 0; i < 100 && s.footsteps == before; ++i) Frame(10);
  ASSERT_EQ(s.footsteps, before + 1);
  EXPECT_EQ(s.footstepDelay, 60);
  Frame(50);
  EXPECT_EQ(s.footsteps, before + 1);
  Frame(10);
  EXPECT_EQ(s.footsteps, before + 2);
  RunUntilIdle(s);
  Frame(100);
  EXPECT_EQ(s.footsteps, before + 2);

  GoTo("base_s0804", 16, 13);
  const uint32_t surface = s.footsteps;
  s.TryStep(2, 2);
  RunUntilIdle(s);
  Frame(100);
  EXPECT_EQ(s.footsteps, surface + 1);
}

// Every footstep the sample game can play is in its sound bank: bare feet, and the floors of the
// dungeon and of the village by the foot; so are the sounds of the moves between levels.
TEST_F(Walking, TheSampleWorldHasItsStepSounds) {
  SStateGame& s = Start();
  SSounds& bank = game().sounds;
  for (const char* name : {"bsnd_stepbarefoot-right", "bsnd_stepbarefoot-left", "bsnd_stairdown",
                           "bsnd_stairup", "bsnd_stairdownbare", "bsnd_stairupbare", "bsnd_ladderdown",
                           "bsnd_ladderup", "bsnd_fallmale", "bsnd_fallfemale", "bsnd_spellteleport"})
    EXPECT_NE(bank.Find(name), nullptr) << name;
  struct Spot {
    const char* map;
    int32_t x, y;
  } spots[] = {{"base_d1", 2, 3}, {"base_s0804", 16, 13}, {"base_s0804", 16, 12}};
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.map);
    GoTo(spot.map, spot.x, spot.y);
    const SMapCell* cell = s.GetCell(s.cellX, s.cellY);
    ASSERT_NE(cell, nullptr);
    const SMapObject* source =
        cell->GetSection2Object() != nullptr ? cell->GetSection2Object() : cell->GetSection1Object();
    if (source == nullptr) source = s.map->floorObject;
    ASSERT_NE(source, nullptr);
    for (const char* name : {source->sound1, source->sound2}) {
      ASSERT_NE(name, nullptr);
      EXPECT_NE(bank.Find(name), nullptr) << name;
    }
  }
}

TEST(SStateGameWalking, TurnToTheOwnFacingSwingsAndEndsWhereItStarted) {
  SStateGame s;
  s.facing = 90;
  s.TurnTo(1);
  EXPECT_TRUE(s.turning);
  EXPECT_EQ(s.turnTarget, 90);
  s.facing = 0;
  s.TurnTo(1);
  EXPECT_GT(s.turnStep, 0) << "west is a left quarter turn from north";
  s.TurnTo(3);
  EXPECT_LT(s.turnStep, 0);
}

TEST(SStateGameWalking, QueuedEventsWithoutAHandlerAreDropped) {
  SStateGame s;
  for (int32_t kind : {9, 13, 0, 23}) {
    SGameEvent event;
    event.kind = kind;
    s.QueueEvent(event);
    s.ProcessEvent(false);
    EXPECT_TRUE(s.events.empty()) << kind;
  }
  EXPECT_FALSE(s.turning);
  SGameEvent turn;
  turn.kind = SGameEvent::kTurn;
  turn.facing = 2;
  s.QueueEvent(turn);
  s.ProcessEvent(false);
  EXPECT_TRUE(s.turning);
  EXPECT_EQ(s.turnTarget, 180);
}

TEST(SStateGameWalking, TheNoWalkTableOnlyOnTheSurface) {
  SStateGame s;
  s.surfaceWindow = 0;
  EXPECT_FALSE(s.IsNoWalkCell(3, 12)) << "never in a dungeon";
  s.surfaceWindow = 1;
  EXPECT_TRUE(s.IsNoWalkCell(3, 12)) << "a cell without a tile is the world's edge";
}

TEST(SStateGameWalking, FiringOnNoCellDoesNothing) {
  SStateGame s;
  bool answered = true;
  EXPECT_EQ(s.FireCellEvent(1, 1, nullptr, nullptr, 0, 0, -1, true, &answered), 0);
  EXPECT_TRUE(answered) << "untouched without a cell";
}

}  // namespace
