// Area music and the rain loop on the sample game with its manual mixer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SSound.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateMain.h"
#include "States/SStateScene.h"
#include "support/SampleGameTest.h"

namespace {

using SampleSounds = OrvaneTest::SampleGameTest;

TEST_F(SampleSounds, TheMusicFollowsTheStateTheThreatAndTheHour) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  SDungeonMap* dungeon = g.worldList.FindMap("base_d1");
  ASSERT_NE(dungeon, nullptr);
  // The choices read only the map's flags: a tile of its own stands for the surface.
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  SDungeonMap* surface = &tile;
  g.stateDialogInterior->musicKey = "bmus_tavern";
  g.stateScene->music = "bmus_scene";
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* music;
  };
  const Case cases[] = {
      {"in a dungeon", [&] { s.map = dungeon; }, "bmus_dungeon"},
      {"threatened", [&] { s.threatCounter = 4; }, "bmus_fight"},
      {"on the surface at 21:59",
       [&] {
         s.map = surface;
         s.gameMinutes = 21 * 60 + 59;
       },
       "bmus_surfaceday"},
      {"on the surface at 22:00",
       [&] {
         s.map = surface;
         s.gameMinutes = 22 * 60;
       },
       "bmus_surfacenight"},
      {"in an interior", [&] { g.currentState = g.stateDialogInterior.get(); }, "bmus_tavern"},
      {"in a scene", [&] { g.currentState = g.stateScene.get(); }, "bmus_scene"},
      {"in the main menu", [&] { g.currentState = g.stateMain.get(); }, "bmus_main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.currentState = &s;
    s.threatCounter = 0;
    s.gameMinutes = 12 * 60;
    c.set();
    EXPECT_EQ(s.ChooseMusic(), c.music);
  }
  s.map = dungeon;
  g.currentState = &s;

  // One stream: the same choice keeps it, a pause resumes it, a stop or a new choice restarts it.
  s.UpdateMusic();
  EXPECT_EQ(s.musicName, "bmus_dungeon");
  const int32_t channel = s.musicChannel;
  ASSERT_GE(channel, 0);
  s.UpdateMusic();
  EXPECT_EQ(s.musicChannel, channel);
  s.PauseSounds(true, false);
  EXPECT_EQ(s.musicPaused, 1);
  s.UpdateMusic();
  EXPECT_EQ(s.musicPaused, 0);
  EXPECT_EQ(s.musicChannel, channel) << "the paused stream goes on";
  s.StopMusic();
  EXPECT_EQ(s.musicChannel, -1);
  s.UpdateMusic();
  EXPECT_GE(s.musicChannel, 0);
  s.threatCounter = 4;
  s.UpdateMusic();
  EXPECT_EQ(s.musicName, "bmus_fight");
}

TEST_F(SampleSounds, TheRainLoopPlaysOnlyOverRainOnTheSurface) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  SDungeonMap* dungeon = g.worldList.FindMap("base_d1");
  ASSERT_NE(dungeon, nullptr);
  // The choices read only the map's flags: a tile of its own stands for the surface.
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  SDungeonMap* surface = &tile;
  const uint16_t surfaceFlags = surface->flags;
  struct Case {
    const char* what;
    SDungeonMap* map;
    uint16_t extraFlags;
    int32_t strength;
    bool plays;
    uint8_t heavy;
  };
  const Case cases[] = {
      {"light rain", surface, 0, 200, true, 0}, {"heavy rain", surface, 0, 500, true, 1},
      {"dry", surface, 0, 0, false, 0},         {"snow", surface, 0x800, 700, false, 0},
      {"a dungeon", dungeon, 0, 700, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.map = c.map;
    surface->flags = uint16_t(surfaceFlags | c.extraFlags);
    s.rainStrength = c.strength;
    s.UpdateRainSound();
    EXPECT_EQ(s.rainChannel >= 0, c.plays);
    if (c.plays) {
      EXPECT_EQ(s.rainHeavy, c.heavy);
    }
  }
  surface->flags = surfaceFlags;
  // The same kind keeps its voice; the other kind replaces it.
  s.map = surface;
  s.rainStrength = 300;
  s.UpdateRainSound();
  const int32_t light = s.rainChannel;
  s.rainStrength = 400;
  s.UpdateRainSound();
  EXPECT_EQ(s.rainChannel, light);
  s.rainStrength = 800;
  s.UpdateRainSound();
  EXPECT_EQ(s.rainHeavy, 1);
  s.PauseSounds(false, true);
  EXPECT_EQ(s.rainChannel, -1);
  s.map = dungeon;
}

// Braziers put into the cells around the player in the first dungeon level: the level falls with the
// distance (own cell 5, the upper layer one less, four or more cells away 1), one voice per sound and
// level, and every refresh stops the voices of the last one first.
TEST_F(SampleSounds, AmbientVoicesFallWithDistanceOnePerSoundAndLevel) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  SDungeonMap* dungeon = g.worldList.FindMap("base_d1");
  ASSERT_NE(dungeon, nullptr);
  s.MoveToMapPosition(g.currentWorld, dungeon, 2, 3, 0, 0);
  const SMapObject* brazier = g.mapObjects.Find("bres_brazier");
  ASSERT_NE(brazier, nullptr);
  ASSERT_STREQ(brazier->sound1, "bsnd_fire");
  const uint16_t index = g.mapObjects.IndexOf(brazier);
  const int32_t px = s.cellX, py = s.cellY;
  struct Placed {
    int32_t dx, dy;
    bool layer;
  };
  struct Case {
    const char* what;
    std::vector<Placed> placed;
    std::vector<int32_t> levels;  // the voices' levels in the order started
  };
  const Case cases[] = {
      {"the own cell", {{0, 0, false}}, {5}},
      {"the own cell's upper layer", {{0, 0, true}}, {4}},
      {"two cells away", {{2, 0, false}}, {3}},
      {"four cells away", {{0, 4, false}}, {1}},
      {"six cells away", {{3, 3, false}}, {1}},
      {"three cells away in the layer", {{3, 0, true}}, {1}},
      {"two at the same distance are one voice", {{2, 0, false}, {0, 2, false}}, {3}},
      {"two at different distances are two", {{1, 0, false}, {0, 3, false}}, {4, 2}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<uint16_t*, uint16_t>> kept;
    for (const Placed& p : c.placed) {
      uint16_t* field = p.layer ? &s.GetLayerCell(px + p.dx, py + p.dy)->section3Object
                                : &s.GetCell(px + p.dx, py + p.dy)->section3Object;
      kept.emplace_back(field, *field);
      *field = index;
    }
    s.RefreshAmbientSounds(false);
    std::vector<int32_t> levels;
    // The level's own sources (a teleport further on) play beside them.
    for (const auto& voice : s.ambientVoices)
      if (std::string(voice.sound->name.name) == "bsnd_fire") levels.push_back(voice.level);
    EXPECT_EQ(levels, c.levels);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) *it->first = it->second;
  }
}

// The sample vale's weather: the village rolls its clouds, the east field always brings rain after a
// new roll (its loop plays), and in the north-west woods rain falls as snow, unheard.
TEST_F(SampleSounds, TheValesWeatherByTile) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  SDungeonMap* village = g.worldList.FindMap("base_s0804");
  SDungeonMap* field = g.worldList.FindMap("base_s0904");
  SDungeonMap* woods = g.worldList.FindMap("base_s0703");
  ASSERT_TRUE(village != nullptr && field != nullptr && woods != nullptr);
  EXPECT_EQ(village->byteE, 255);
  EXPECT_EQ(field->byteE, 90);
  EXPECT_EQ(village->flags & SDungeonMap::kSlowRain, 0);
  EXPECT_NE(woods->flags & SDungeonMap::kSlowRain, 0);

  s.MoveToMapPosition(g.currentWorld, field, 10, 12, 0, 0);
  s.UpdateWeather(true);
  EXPECT_EQ(s.cloudLevel, 90);
  EXPECT_GT(s.rainStrength, 0);
  s.UpdateRainSound();
  EXPECT_GE(s.rainChannel, 0);
  s.MoveToMapPosition(g.currentWorld, woods, 10, 10, 0, 0);
  s.rainStrength = 600;
  s.UpdateRainSound();
  EXPECT_EQ(s.rainChannel, -1) << "snow falls silently";
}

}  // namespace
