// Sky, fog and rain of the surface, and the monster passes of the view, on the sample game.
#include <gtest/gtest.h>

#include <cmath>

#include "Core/Random.h"
#include "Core/View/ViewMonster.h"
#include "Display/Display.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SSkies.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

using SurfaceSky = OrvaneTest::SampleGameTest;

TEST_F(SurfaceSky, FogFollowsThePresetsLightByDayAndNight) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  ASSERT_NE(s.surfaceWindow, 0);
  const struct {
    uint8_t light;
    uint32_t hour;
    int32_t start, end;
  } cases[] = {{100, 12, 2, 7}, {100, 23, 1, 7}, {0, 12, 0, 3}, {0, 23, 0, 3}, {50, 12, 1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "light " << int(c.light) << " at " << c.hour);
    for (SSky* sky : game().skies.records) sky->light = c.light;
    s.gameMinutes = c.hour * 60;
    s.ApplySkySettings();
    EXPECT_EQ(s.fogStartCells, c.start);
    EXPECT_EQ(s.fogEndCells, c.end);
    EXPECT_EQ(s.dungeonView.fogStart, c.start * 336);
    EXPECT_EQ(s.dungeonView.fogEnd, c.end * 336);
    EXPECT_EQ(s.dungeonView.flags & 5, 5) << "a sky is drawn";
  }
}

TEST_F(SurfaceSky, PresetsByNameFallBackToTheHour) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  s.gameMinutes = 12 * 60;
  s.cloudLevel = 0;
  SSkies::Choice noon;
  game().skies.SelectForHour(12, 0, noon);
  SSkies::Choice night;
  ASSERT_TRUE(game().skies.SelectByName("base_skynight100", night));
  // A named sky holds over the hour.
  s.skyName = "base_skynight100";
  s.ApplySkySettings();
  EXPECT_EQ(s.dungeonView.ceilingImage, night.pictureIndex);
  // The sample has no thunder preset: a flash shows the hour's sky.
  s.thunderFlash = 1;
  s.ApplySkySettings();
  EXPECT_EQ(s.dungeonView.ceilingImage, noon.pictureIndex);
  // A name no preset has is dropped.
  s.thunderFlash = 0;
  s.skyName = "base_nosuchsky";
  s.ApplySkySettings();
  EXPECT_EQ(s.dungeonView.ceilingImage, noon.pictureIndex);
  EXPECT_TRUE(s.skyName.empty());
}

TEST_F(SurfaceSky, RainAndSnowTakeTheirOwnDrops) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  const Display& display = *SGameContext(&game()).GetDisplay();
  const struct {
    uint16_t flags;
    uint32_t hour;
    int32_t strength, drops;
    float degrees, speedRatio;
    bool day;
  } cases[] = {
      {0, 12, 400, 400, 10.0f, 1.5f, true},
      {0x800, 23, 1500, 999, 5.0f, 2.0f, false},
      {0x800, 12, -5, 0, 5.0f, 2.0f, true},
  };
  const uint16_t mapFlags = s.map->flags;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strength " << c.strength << " flags " << c.flags);
    s.map->flags = static_cast<uint16_t>(mapFlags | c.flags);
    s.gameMinutes = c.hour * 60;
    s.rainStrength = c.strength;
    s.UpdateRain(true);
    EXPECT_EQ(display.rainTarget, c.drops);
    EXPECT_NEAR(display.rainDirX, std::sin(c.degrees * 3.1415927f / 180.0f), 1e-4f);
    EXPECT_NEAR(display.rainMaxSpeed / display.rainMinSpeed, c.speedRatio, 1e-4f);
    EXPECT_EQ(display.rainColour, c.day ? s.map->colourA : s.map->colourB);
  }
  s.map->flags = mapFlags;
}

// The sky is chosen anew at the hours 6, 8, 20 and 22 of single minutes, and when hours passed at
// once change the day or swap day and night; otherwise the view keeps the sky it has.
TEST_F(SurfaceSky, TheSkyIsChosenAgainAtItsHoursAndWhenHoursTurnDayToNight) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  constexpr uint16_t kKept = 0xBEEF;
  auto chosen = [&] {
    SSkies::Choice choice;
    game().skies.SelectForHour(s.GetHour(), s.cloudLevel, choice);
    return choice.pictureIndex;
  };
  s.skyName.clear();
  for (uint32_t hour : {5u, 6u, 7u, 8u, 20u, 21u, 22u, 23u}) {
    SCOPED_TRACE(hour);
    s.rainCountdown = 100000;  // the weather holds still
    s.gameMinutes = hour * 60 - 1;
    s.dungeonView.ceilingImage = kKept;
    s.AdvanceMinute();
    const bool redone = hour == 6 || hour == 8 || hour == 20 || hour == 22;
    EXPECT_EQ(s.dungeonView.ceilingImage, redone ? chosen() : kKept);
  }
  struct Case {
    uint32_t start;
    int32_t hours;
    bool redone;
  };
  const Case cases[] = {{8 * 60, 2, false}, {14 * 60, 8, true}, {23 * 60, 1, true}, {1 * 60, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " + " << c.hours);
    s.gameMinutes = c.start;
    s.dungeonView.ceilingImage = kKept;
    s.AdvanceHours(c.hours);
    EXPECT_EQ(s.dungeonView.ceilingImage, c.redone ? chosen() : kKept);
  }
}

// A rock thrown at night in the rain loses 70 per cent of its force where the sky and the rain are
// shown; below ground it keeps all of it.
TEST_F(SurfaceSky, RainAndNightSpoilAShotOnlyUnderTheSky) {
  SStateGame& s = StartExploring();
  auto shots = [&](const char* mapName, int32_t x, int32_t y) {
    GoTo(mapName, x, y);
    SMonster* thrower = PlaceNewMonster(s, "base_cyclops", s.cellX, s.cellY - 2);
    EXPECT_NE(thrower, nullptr) << mapName;
    int32_t lost = 0;
    for (uint32_t seed = 1; thrower != nullptr && seed <= 20; ++seed) {
      s.gameMinutes = 23 * 60;
      s.rainStrength = 400;
      game().player.health = 200;
      game().random->SeedWith(seed);
      game().player.ReceiveMonsterAttack(*s.map, *thrower, 0, true);
      lost += 200 - game().player.health;
    }
    return lost;
  };
  const int32_t below = shots("base_d1", 4, 4);
  EXPECT_EQ(s.weatherShown, 0);
  const int32_t above = shots("base_s0804", 10, 16);
  EXPECT_EQ(s.weatherShown, 1);
  EXPECT_GT(below, 0);
  EXPECT_LT(above, below * 6 / 10);
}

using ViewMonsterPasses = OrvaneTest::SampleGameTest;

TEST_F(ViewMonsterPasses, TheCountdownChoosesTheFramePassOrTheActionPass) {
  SStateGame& s = StartExploring();
  // Two cells west of the first level's rat.
  GoTo("base_d1", 8, 6, 3);
  SDungeonMap* level = game().currentWorld->FindMap("base_d1");
  SMonster* rat = level->FindMonsterById(1);
  ASSERT_NE(rat, nullptr);
  ViewMonster* view = s.GetMonsterDisplay(rat->displaySlot);
  ASSERT_NE(view, nullptr);
  auto frame = [&] { return view->walkFrame * 4 + uint32_t(view->Step()); };

  // In the middle of a move: the idle frames wait, the action counts down.
  rat->flags = static_cast<uint8_t>(rat->flags | SMonster::kActionWalk);
  rat->actionTimer = 5;
  const uint32_t before = frame();
  s.AdvanceMonsterFrames();
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(rat->actionTimer, 5u);
  s.UpdateTownsfolkSprites();
  EXPECT_EQ(rat->actionTimer, 5u) << "a creature is no townsperson";
  s.UpdateMonsterActions();
  EXPECT_EQ(rat->actionTimer, 4u);

  // Idle: the frames step, the action pass leaves it alone.
  rat->actionTimer = 0;
  s.UpdateMonsterActions();
  EXPECT_TRUE(rat->IsWalking()) << "no action step ran";
  s.AdvanceMonsterFrames();
  EXPECT_NE(frame(), before);
}

}  // namespace
