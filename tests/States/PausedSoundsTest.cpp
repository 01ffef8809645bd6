// What the conversation and the cut-scene leave playing when they take over from exploration.
#include <gtest/gtest.h>

#include <string>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SScene.h"
#include "Objects/SScenes.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "States/SStateScene.h"
#include "support/SampleGameTest.h"

namespace {

class PausedSounds : public OrvaneTest::SampleGameTest {
 protected:
  // Exploration in the first dungeon level with a brazier in the player's cell, the rain loop of a
  // surface shower still sounding and the area music playing.
  SStateGame& Playing() {
    StartGame();
    SGame& g = game();
    EXPECT_TRUE(g.saveManager.StartNewGame());
    SStateGame& s = *g.stateGame;
    s.Enter(1, 0, 0, 0);
    g.currentState = &s;
    SDungeonMap* dungeon = g.worldList.FindMap("base_d1");
    EXPECT_NE(dungeon, nullptr);
    s.MoveToMapPosition(g.currentWorld, dungeon, 2, 3, 0, 0);
    const SMapObject* brazier = g.mapObjects.Find("bres_brazier");
    EXPECT_NE(brazier, nullptr);
    s.GetCell(s.cellX, s.cellY)->section3Object = g.mapObjects.IndexOf(brazier);
    s.RefreshAmbientSounds(false);
    SDungeonMap tile;
    tile.flags = SDungeonMap::kFlagSurfaceTile;
    s.map = &tile;
    s.rainStrength = 500;
    s.UpdateRainSound();
    s.map = dungeon;
    s.UpdateMusic();
    EXPECT_FALSE(s.ambientVoices.empty());
    EXPECT_GE(s.rainChannel, 0);
    EXPECT_GE(s.musicChannel, 0);
    return s;
  }
};

TEST_F(PausedSounds, ATalkStopsTheRainLoopAndTheAmbientVoicesAndLetsTheMusicPlay) {
  SStateGame& s = Playing();
  SGame& g = game();
  ASSERT_GT(g.npcTypes.records.Size(), 0);
  const int32_t channel = s.musicChannel;
  SStateDialog& talk = *g.stateDialog;
  g.currentState = &talk;
  talk.Enter(0, 0, 0, 0);
  EXPECT_TRUE(s.ambientVoices.empty());
  EXPECT_EQ(s.rainChannel, -1);
  EXPECT_EQ(s.musicPaused, 0);
  EXPECT_EQ(s.musicChannel, channel);
  talk.Leave();
  g.currentState = &s;
}

// A scene without music lets the area music play on; one with music pauses it and plays its own.
TEST_F(PausedSounds, AScenePausesTheAreaMusicOnlyForMusicOfItsOwn) {
  struct Case {
    const char* what;
    bool ownMusic;
    const char* playing;
  };
  const Case cases[] = {
      {"the credits with their music", true, "bmus_surfaceday"},
      {"the credits without music", false, "bmus_dungeon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SStateGame& s = Playing();
    SGame& g = game();
    SScene* credits = g.scenes.Find("bres_credits");
    ASSERT_NE(credits, nullptr);
    ASSERT_STREQ(credits->musicKey, "bmus_surfaceday");
    const char* music = credits->musicKey;
    if (!c.ownMusic) credits->musicKey = nullptr;
    const int32_t channel = s.musicChannel;
    SStateScene& scene = *g.stateScene;
    g.currentState = &scene;
    scene.Enter(1, g.scenes.scenes.IndexOf(credits) + 1, 0, 0);
    EXPECT_TRUE(s.ambientVoices.empty());
    EXPECT_EQ(s.rainChannel, -1);
    EXPECT_EQ(s.musicName, c.playing);
    EXPECT_EQ(s.musicPaused, 0);
    EXPECT_GE(s.musicChannel, 0);
    if (!c.ownMusic) EXPECT_EQ(s.musicChannel, channel);
    scene.Leave();
    credits->musicKey = music;
    g.currentState = &s;
  }
}

}  // namespace
