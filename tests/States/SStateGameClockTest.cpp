// The game clock and the weather on a bare exploration state: texts, day and night, what each way of
// passing time triggers, the rain's drift and thunder.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "States/SStateGame.h"

namespace {

// Draws handed out in order; once used up, every draw is the given default (clamped below n).
struct ScriptedDraws {
  // Taken from the front and returned as they are, without a check against n, so a test must list
  // them in the order the code draws and within each draw's range.
  std::deque<int32_t> values;
  // Clamped to n - 1 on use: 199 answers a draw below 200 with 199 and a draw below 4 with 3.
  int32_t fallback = 0;
  int32_t operator()(int32_t n) {
    if (values.empty()) return std::min(fallback, n - 1);
    const int32_t v = values.front();
    values.pop_front();
    return v;
  }
};

TEST(GameClock, TextsAndDayAndNight) {
  struct Case {
    uint32_t minutes;
    const char* date;
    const char* time;
  };
  // The fifth case is 13745 minutes: nine whole days leave 785, which is 13:05 on the tenth day.
  // The last one, 4294967295, holds 2982616 whole days and 255 minutes, so 4:15 am on the day
  // after.
  const Case cases[] = {
      {0, "Jour: 1, 12:00 am", "12:00 am"},
      {720, "Jour: 1, 12:00 pm", "12:00 pm"},
      {1439, "Jour: 1, 11:59 pm", "11:59 pm"},
      {1440, "Jour: 2, 12:00 am", "12:00 am"},
      {1440 * 9 + 13 * 60 + 5, "Jour: 10, 1:05 pm", "1:05 pm"},
      {std::numeric_limits<uint32_t>::max(), "Jour: 2982617, 4:15 am", "4:15 am"},
  };
  SStateGame state;
  for (const Case& c : cases) {
    state.gameMinutes = c.minutes;
    std::string date, time;
    state.FormatDayAndTime(date);
    state.FormatTime(time);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
  }
  for (int32_t hour = 0; hour < 24; ++hour) {
    // Three whole days are added so that only the minute within the day can decide. Hour 21 still
    // counts as day and hour 22 is night.
    state.gameMinutes = uint32_t(hour) * 60 + 1440 * 3;
    EXPECT_EQ(state.IsDay(), hour >= 6 && hour <= 21) << hour;
    EXPECT_EQ(state.IsNight(), !state.IsDay()) << hour;
  }
}

// The start is a value of the game clock: at minute 609 nine minutes have been served and the flag
// stays, at 610 it is cleared.
TEST(GameClock, TheJailSentenceEndsTenSingleMinutesAfterItsStart) {
  SStateGame state;
  state.gameMinutes = 600;
  state.jailFlag = 1;
  state.jailStart = 600;
  for (int i = 0; i < 9; ++i) state.AdvanceMinute();
  EXPECT_EQ(state.jailFlag, 1);
  state.AdvanceMinute();
  EXPECT_EQ(state.jailFlag, 0) << "released at the tenth minute";
  EXPECT_EQ(state.gameMinutes, 610u);

  // Hours at once never look at the sentence: the next single minute does.
  state.jailFlag = 1;
  state.jailStart = 610;
  state.AdvanceHours(8);
  EXPECT_EQ(state.jailFlag, 1);
  EXPECT_EQ(state.gameMinutes, 610u + 480u);
  // By now 481 minutes have passed since the start, so release asks for at least ten minutes
  // rather than exactly ten.
  state.AdvanceMinute();
  EXPECT_EQ(state.jailFlag, 0);
}

TEST(GameClock, PassTimeIgnoresNegativeTimeAndStopsAtTheEndOfTheClock) {
  SStateGame state;
  state.gameMinutes = 100;
  // Arguments are days, hours and minutes. They are summed before the sign is judged: -60 + 30
  // gives -30, and the 30 minutes are not credited on their own.
  state.PassTime(0, -1, 30);
  EXPECT_EQ(state.gameMinutes, 100u);
  state.PassTime(1, 2, 3);
  EXPECT_EQ(state.gameMinutes, 100u + 1440u + 123u);
  // The sum is far beyond 32 bits, so it has to be formed in a wider type and then cut to the
  // clock's maximum.
  state.PassTime(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 5);
  EXPECT_EQ(state.gameMinutes, std::numeric_limits<uint32_t>::max());
  // The single-step ways of passing time need the same stop; one more minute would otherwise wrap
  // the clock to 0.
  state.AdvanceMinute();
  state.AdvanceHours(3);
  EXPECT_EQ(state.gameMinutes, std::numeric_limits<uint32_t>::max()) << "the clock never wraps";
}

TEST(Weather, ANewRollFollowsTheMapsWeatherByte) {
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  SStateGame state;
  state.map = &tile;
  Random random;
  random.SeedWith(77);
  state.random = &random;
  for (uint8_t weather : {uint8_t(90), uint8_t(50)}) {
    // Values such as 90 and 50 are the cloud level itself, while 255 asks for a drawn one, as the
    // last part of this test shows.
    tile.byteE = weather;
    for (int roll = 0; roll < 100; ++roll) {
      state.UpdateWeather(true);
      EXPECT_EQ(state.cloudLevel, weather);
      if (weather == 90) {
        EXPECT_GE(state.rainStrength, 275);
        EXPECT_LE(state.rainStrength, 999);
        // Were the two equal, the direction would be 0 and the rain would have nowhere to drift.
        EXPECT_NE(state.rainTarget, state.rainStrength);
        EXPECT_EQ(state.rainDirection, state.rainStrength < state.rainTarget ? 1 : -1);
      } else {
        EXPECT_EQ(state.rainStrength, 0);
        EXPECT_EQ(state.rainDirection, 0);
      }
      EXPECT_GE(state.rainCountdown, 60);
      EXPECT_LT(state.rainCountdown, 120);
    }
  }
  // Random weather: every cloud level below 100 once; 81 to 99 rain.
  tile.byteE = 255;
  ScriptedDraws draws;
  state.weatherDrawSource = [&](int32_t n) { return draws(n); };
  int rainy = 0;
  for (int32_t cloud = 0; cloud < 100; ++cloud) {
    // The first draw of a roll is the cloud level. The later ones fall back to 0, and even then a
    // rainy level must give a strength above 0 to be counted.
    draws.values = {cloud};
    state.UpdateWeather(true);
    rainy += state.rainStrength > 0 ? 1 : 0;
  }
  EXPECT_EQ(rainy, 19);
}

TEST(Weather, TheRainStaysInItsRangeAndMeetsItsTargets) {
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  tile.byteE = 95;
  SStateGame state;
  state.map = &tile;
  Random random;
  random.SeedWith(4242);
  state.random = &random;
  state.UpdateWeather(true);
  int met = 0;
  int32_t lastTarget = state.rainTarget;
  for (int minute = 0; minute < 200000; ++minute) {
    // One minute in milliseconds, so that the tick clock keeps pace with the weather updates.
    state.tickTime += 60000;
    state.UpdateWeather(false);
    // ASSERT ends the test at the first bad minute instead of reporting up to 200000 of them.
    ASSERT_GE(state.rainStrength, 0);
    ASSERT_LE(state.rainStrength, 999);
    // A new target equal to the old one goes unnoticed, so this count is a lower bound.
    if (state.rainTarget != lastTarget) ++met;
    lastTarget = state.rainTarget;
  }
  EXPECT_GT(met, 100) << "targets are met and drawn again";
}

TEST(Weather, ATargetStuckOnTheStrengthCountsAsReached) {
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  SStateGame state;
  state.map = &tile;
  ScriptedDraws draws;
  state.weatherDrawSource = [&](int32_t n) { return draws(n); };
  // At the top of the range every target above clamps back onto the strength.
  state.rainStrength = 998;
  // One step away: the update moves the strength from 998 to 999, meets the target and draws anew.
  // 999 + 99 is cut back to 999, which leaves no direction, so a fresh countdown must start.
  state.rainTarget = 999;
  state.rainDirection = 1;
  state.rainCountdown = 0;
  draws.values = {3};    // no new cloud roll
  draws.fallback = 199;  // every target draw +99
  state.UpdateWeather(false);
  EXPECT_EQ(state.rainStrength, 999);
  EXPECT_EQ(state.rainTarget, 999);
  EXPECT_EQ(state.rainDirection, 0);
  EXPECT_GE(state.rainCountdown, 60);
  // A direction loaded against its target turns round instead of running away.
  state.rainStrength = 400;
  state.rainTarget = 410;
  state.rainDirection = -1;
  state.rainCountdown = 0;
  // The step already goes the corrected way, to 401 and not to 399.
  state.UpdateWeather(false);
  EXPECT_EQ(state.rainStrength, 401);
  EXPECT_EQ(state.rainDirection, 1);
}

TEST(Weather, ThunderOnlyOverHeavyRainOnTheSurfaceWithoutSnowTenSecondsApart) {
  struct Case {
    const char* what;
    uint16_t flags;
    int32_t strength;
    int32_t thunderDraw;
    bool thunder;
  };
  const Case cases[] = {
      {"heavy rain on the surface", SDungeonMap::kFlagSurfaceTile, 600, 85, true},
      {"the draw not above 84", SDungeonMap::kFlagSurfaceTile, 600, 84, false},
      {"light rain", SDungeonMap::kFlagSurfaceTile, 498, 99, false},
      {"snow", SDungeonMap::kFlagSurfaceTile | 0x800, 600, 99, false},
      {"a dungeon", 0, 600, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDungeonMap tile;
    tile.flags = c.flags;
    SStateGame state;
    state.map = &tile;
    // Kept in agreement with the map's surface flag, since the state holds both.
    state.surfaceWindow = (c.flags & SDungeonMap::kFlagSurfaceTile) != 0 ? 1 : 0;
    ScriptedDraws draws;
    state.weatherDrawSource = [&](int32_t n) { return draws(n); };
    state.rainStrength = c.strength;
    // Out of reach within the three updates below, so no draw for a new target uses up values
    // scripted for the thunder.
    state.rainTarget = 900;
    state.rainDirection = 1;
    state.rainCountdown = 0;
    state.tickTime = 50000;
    // The first value decides whether it thunders, the second how near: 60 gives a far thunder, 10
    // further down a close one.
    draws.values = {c.thunderDraw, 60};
    state.UpdateWeather(false);
    EXPECT_EQ(state.thunderFlash, c.thunder ? 1 : 0);
    EXPECT_EQ(state.farThunder, c.thunder ? 1 : 0);
    if (!c.thunder) continue;
    EXPECT_EQ(state.lastThunderSecond, 50);
    // Nine seconds later no thunder may come; ten seconds later it may.
    state.thunderFlash = 0;
    // The gap is measured in whole seconds: 59999 ms is second 59, nine after second 50, and one
    // millisecond more makes it ten.
    state.tickTime = 59999;
    draws.values = {99, 99};
    state.UpdateWeather(false);
    EXPECT_EQ(state.thunderFlash, 0);
    state.tickTime = 60000;
    draws.values = {99, 10};
    state.UpdateWeather(false);
    EXPECT_EQ(state.thunderFlash, 1);
    EXPECT_EQ(state.farThunder, 0) << "a close thunder";
  }
}

TEST(Weather, TheCountdownHoldsTheRainStill) {
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  SStateGame state;
  state.map = &tile;
  state.rainStrength = 300;
  state.rainTarget = 320;
  state.rainDirection = 1;
  // Each of the first two updates takes one off and leaves the strength alone; only an update that
  // finds 0 moves it.
  state.rainCountdown = 2;
  state.UpdateWeather(false);
  state.UpdateWeather(false);
  EXPECT_EQ(state.rainStrength, 300);
  EXPECT_EQ(state.rainCountdown, 0);
  state.UpdateWeather(false);
  EXPECT_EQ(state.rainStrength, 301);
}

TEST(Weather, TheRoofOverThePlayerOnTheSurface) {
  SMapObjects objects;
  SMapObjects* previous = SGame::mapObjectTable;
  SGame::mapObjectTable = &objects;
  // The order matters: the positions 0 to 3 in the table are the object indexes named below.
  for (uint8_t kind : {uint8_t(1), uint8_t(20), uint8_t(22), uint8_t(7)}) {
    auto object = std::make_unique<SMapObject>();
    object->kind = kind;
    objects.objects.Add(std::move(object));
  }
  constexpr uint16_t kRoof = 0, kDoor = 1, kGate = 2, kStone = 3, kNothing = SMapCellLayer::kNone;
  SDungeonMap tile;
  // Entries 1 and 3 are there, 2 and 4 taken away.
  for (uint8_t id = 1; id <= 4; ++id) {
    auto entry = std::make_unique<SMapEntry>();
    entry->id = id;
    // Odd ids get the flag and count as present, even ids go without it and count as taken away.
    entry->flags = id % 2 == 1 ? SMapEntry::kFlagReleased : 0;
    tile.entries.push_back(std::move(entry));
  }
  SStateGame state;
  state.BuildWindowTables(7, 35);
  state.AllocateWindow();
  state.map = &tile;
  state.cellX = state.cellY = 10;
  struct Case {
    const char* what;
    uint16_t flags;
    uint16_t roofObject;
    uint8_t roofEntry;
    uint16_t centre;
    uint8_t centreEntry;
    bool roof;
  };
  const uint16_t surface = SDungeonMap::kFlagSurfaceTile;
  // Entry 0 means that no entry is attached, and 9 matches none of the tile's entries; neither
  // removes a roof. Once the roof is gone, a door or gate that is itself present still shelters,
  // but only where a roof object was set.
  const Case cases[] = {
      {"a roof on the surface", surface, kRoof, 0, kNothing, 0, true},
      {"the open sky", surface, kNothing, 0, kNothing, 0, false},
      {"a dungeon ceiling", 0, kRoof, 0, kNothing, 0, false},
      {"a roof whose entry is there", surface, kRoof, 1, kNothing, 0, true},
      {"a roof whose entry is unknown", surface, kRoof, 9, kNothing, 0, true},
      {"a roof taken away", surface, kRoof, 2, kNothing, 0, false},
      {"a roof taken away over a door", surface, kRoof, 2, kDoor, 0, true},
      {"a roof taken away over a gate", surface, kRoof, 4, kGate, 3, true},
      {"a roof taken away over a door taken away", surface, kRoof, 2, kDoor, 4, false},
      {"a roof taken away over a stone", surface, kRoof, 2, kStone, 0, false},
      {"the open sky over a door", surface, kNothing, 0, kDoor, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tile.flags = c.flags;
    SMapCellLayer& layer = *state.GetLayerCell(10, 10);
    layer.section1Object = c.roofObject;
    // In the layer cell, the entry that governs the section 1 roof object is read from the section
    // 3 field.
    layer.section3Entry = c.roofEntry;
    SMapCell& cell = *state.GetCell(10, 10);
    cell.section3Object = c.centre;
    cell.section3Entry = c.centreEntry;
    // Cleared for each case, so that bit 3 can only come from the update that follows.
    state.dungeonView.flags = 0;
    state.UpdateShelter();
    EXPECT_EQ(state.roofFlag, c.roof ? 1 : 0);
    EXPECT_EQ((state.dungeonView.flags & (1u << 3)) != 0, c.roof);
  }
  // The table is shared by the whole program and this one dies with the test. The checks above are
  // EXPECTs, which do not return early, so a failed case still reaches this line.
  SGame::mapObjectTable = previous;
}

}  // namespace
