// Quick save, quick load and the way to the main menu on the sample game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SEnchantment.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/SampleGameTest.h"

namespace {

using SampleSaves = OrvaneTest::SampleGameTest;

void WriteQuickSave(SGame& g, const std::string& bytes) {
  std::ofstream out(g.fileStore->GetPath(SSaveManager::kQuickSaveName), std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(SampleSaves, QuickSaveAndQuickLoadBringThePlaceAndTheTimeBack) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  g.fileStore->DeleteFile(SSaveManager::kQuickSaveName);
  s.events.clear();
  s.UpdateMusic();
  const int32_t music = s.musicChannel;
  ASSERT_GE(music, 0);
  EXPECT_EQ(s.QuickLoad(), 0) << "nothing to load";
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.musicChannel, music) << "the music plays on";
  EXPECT_EQ(s.musicPaused, 0);
  EXPECT_EQ(s.musicStopped, 0);

  const int32_t x = s.cellX, y = s.cellY;
  s.gameMinutes = 1777;
  s.rainStrength = 321;
  EXPECT_EQ(s.QuickSave(), 0);
  EXPECT_EQ(s.modalChild, nullptr);
  EXPECT_TRUE(s.events.empty()) << "no complaint after a good write";

  s.cellX = x + 1;
  s.gameMinutes = 1900;
  s.rainStrength = 0;
  s.entryParams[0] = 5;
  EXPECT_EQ(s.QuickLoad(), 1);
  EXPECT_EQ(s.modalChild, nullptr);
  EXPECT_EQ(s.entryParams[0], 0);
  EXPECT_EQ(s.cellX, x);
  EXPECT_EQ(s.cellY, y);
  EXPECT_EQ(s.gameMinutes, 1777u);
  EXPECT_EQ(s.rainStrength, 321);
  s.cloudLevel = 90;
  s.jailFlag = 1;
  s.musicName = "bmus_dungeon";
  const std::string line = OrvaneTools::PlayDriver::StateLine(g);
  EXPECT_NE(line.find(", \"rain\": 321, \"cloud\": 90, \"music\": \"bmus_dungeon\", \"jail\": 1"),
            std::string::npos)
      << line;
  s.jailFlag = 0;
  s.Enter(0, 0, 0, 0);
  EXPECT_EQ(s.cellX, x);
  EXPECT_NE(s.map, nullptr);

  // A damaged quick save is refused: the running game goes on and says so.
  const SDungeonMap* before = s.map;
  s.gameMinutes = 2000;
  WriteQuickSave(g, "not a save at all");
  EXPECT_EQ(s.QuickLoad(), 0);
  EXPECT_EQ(s.map, before);
  EXPECT_EQ(s.gameMinutes, 2000u);
  EXPECT_EQ(s.gameRunning, 1);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kMessage);
}

TEST_F(SampleSaves, TheMenuButtonSuspendsTheGameUnderTheMainMenu) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  std::fill(std::begin(s.entryParams), std::end(s.entryParams), 3);
  EXPECT_EQ(s.GoToMainMenu(), 9);
  EXPECT_EQ(s.suspended, 1);
  for (int32_t p : s.entryParams) EXPECT_EQ(p, 0);
}

// The rat of the first level stands at (10, 6); the player starts at (2, 3).
TEST_F(SampleSaves, HoursPassedRunTheEffectsOfMonstersWithinSevenCells) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  GoTo("base_d1", 2, 3);
  SDungeonMap* level = s.map;
  ASSERT_EQ(SStateGame::Occupant(*s.GetCell(10, 6), 1), 1);
  struct Case {
    int32_t playerX;
    bool ticked;
  };
  for (const Case& c : {Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.playerX);
    level->AddMonsterEffect(1, 5, 30, 7, 0, nullptr);
    s.cellX = c.playerX;
    s.AdvanceHours(1);
    EXPECT_EQ(level->FindMonsterEffect(1, 7, 0, nullptr) == nullptr, c.ticked);
  }
}

TEST_F(SampleSaves, IllnessCostsItsDamageEveryMinuteAndAllAtOnceOverHours) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  SDiseaseType fever;
  auto damage = std::make_unique<SEnchantment>();
  damage->type = 25;
  damage->strength = -2;
  fever.effects.entries.Add(std::move(damage));
  g.player.diseases.push_back(&fever);
  const int32_t health = g.player.health;
  ASSERT_GT(health, 4);
  s.AdvanceMinute();
  EXPECT_EQ(g.player.health, health - 2);
  // Eight hours at 2 a minute cost 960 at once: more than the health left.
  s.AdvanceHours(8);
  EXPECT_EQ(g.player.health, 0);
  g.player.diseases.clear();
}

// A new game over a running one, the window full of the old maps' monsters, its townsfolk walking,
// a fight on and events waiting: the reset before the new game leaves nothing of it behind.
TEST_F(SampleSaves, TheResetLeavesNothingOfTheGameBefore) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  GoTo("base_d1", 2, 3);
  ASSERT_NE(SStateGame::Occupant(*s.GetCell(10, 6), 1), 0) << "the rat of the first level";
  GoTo("base_s0804", 16, 12);
  ASSERT_FALSE(s.townsfolk.empty());
  s.QueueMessage("from the old game", 1, nullptr);
  s.threatCounter = 4;
  s.creatureSoundType = g.monsterTypes.FindType("base_rat");
  ASSERT_NE(s.creatureSoundType, nullptr);
  SMapEntry* stocks = g.currentWorld->FindEntry("base_s0804_stocks", nullptr);
  ASSERT_NE(stocks, nullptr);
  s.transitionTarget = "base_d1_arrival";
  s.transitionTicks = 40;
  s.lockEntry = stocks;
  s.talkEntry = stocks;
  s.pickpocketEntry = stocks;
  s.targetName[0] = "Villager";
  s.targetPercent[0] = 100;
  s.ambientVoices.push_back(SStateGame::AmbientVoice{3, 5, nullptr});
  s.randomSoundObject = s.GetCell(s.cellX, s.cellY)->GetSection3Object();
  s.scratchNpc = std::make_unique<SNpcType>();
  s.scratchNpc->conversations = std::make_unique<SNpcConversations>(false);
  SNpcConversation topic;
  s.scratchNpc->conversations->topics.push_back(&topic);

  s.Reset();
  int32_t occupied = 0, piles = 0, objects = 0;
  for (int32_t y = 0; y < s.windowSize; ++y)
    for (int32_t x = 0; x < s.windowSize; ++x) {
      const SMapCell& cell = *s.GetCell(x, y);
      occupied += (SStateGame::Occupant(cell, 1) | SStateGame::Occupant(cell, 2)) != 0;
      piles += cell.pileSlot != 0;
      objects += cell.GetSection3Object() != nullptr;
    }
  EXPECT_EQ(occupied, 0) << "cells with an occupant";
  EXPECT_EQ(piles, 0) << "cells with a pile";
  EXPECT_EQ(objects, 0) << "cells with a centre object";
  EXPECT_EQ(s.surfaceWindow, 0);
  EXPECT_TRUE(s.townsfolk.empty());
  EXPECT_TRUE(s.events.empty());
  EXPECT_TRUE(s.activeMonsterList.empty());
  EXPECT_EQ(s.threatCounter, 0);
  EXPECT_EQ(s.creatureSoundType, nullptr);
  EXPECT_TRUE(s.transitionTarget.empty());
  EXPECT_EQ(s.transitionTicks, 0);
  EXPECT_EQ(s.lockEntry, nullptr);
  EXPECT_EQ(s.talkEntry, nullptr);
  EXPECT_EQ(s.pickpocketEntry, nullptr);
  EXPECT_EQ(s.target1, nullptr);
  EXPECT_EQ(s.target2, nullptr);
  EXPECT_TRUE(s.targetName[0].empty());
  EXPECT_EQ(s.targetPercent[0], 0);
  EXPECT_TRUE(s.ambientVoices.empty());
  EXPECT_EQ(s.randomSoundObject, nullptr);
  EXPECT_TRUE(s.scratchNpc->conversations->topics.empty());

  // The new game's passing of time walks the cleared window: nothing of the old maps is looked up.
  ASSERT_TRUE(g.saveManager.StartNewGame());
  s.Enter(1, 0, 0, 0);
  EXPECT_EQ(s.map, g.currentWorld->FindMap("base_s0804"));
  EXPECT_FALSE(s.townsfolk.empty());
}

// The new game's arrival is any arrival at a map object. Here the start is the first teleport of
// base_d1, whose cell flags give direction 3 and whose entry runs the village sign's greeting on
// arrival: the player faces south, and the greeting is queued.
TEST_F(SampleSaves, ANewGameArrivesAtTheStartAsAtAnyMapObject) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SMapEntry* village = g.currentWorld->FindEntry("base_start", nullptr);
  SMapEntry* teleport = g.currentWorld->FindEntry("base_d1_teleport1", nullptr);
  ASSERT_NE(village, nullptr);
  ASSERT_NE(teleport, nullptr);
  village->names->name = "base_elsewhere";
  teleport->names->name = "base_start";
  teleport->names->scriptProgram = "base_welcome";
  SMapObject* object = g.mapObjects.Find("bres_teleport");
  ASSERT_NE(object, nullptr);
  object->eventMask |= 512;
  g.player.startGameProgram.clear();
  SStateGame& s = *g.stateGame;
  s.threatCounter = 4;
  s.Enter(1, 0, 0, 0);
  EXPECT_EQ(s.map, g.currentWorld->FindMap("base_d1"));
  EXPECT_EQ(s.GetMapX(), 22);
  EXPECT_EQ(s.GetMapY(), 1);
  EXPECT_EQ(s.facing, 180);
  EXPECT_EQ(s.threatCounter, 0);
  bool greeted = false;
  for (const SGameEvent& event : s.events)
    greeted |= event.text.find("Welcome to Orvane, Joueur") != std::string::npos;
  EXPECT_TRUE(greeted) << s.events.size() << " events";
}

// A move to a map object or to a stored position on another map leaves the fight behind: no threat,
// and no creature of the old place calls. A stored position on the same map ends the threat too.
TEST_F(SampleSaves, AMoveLeavesTheThreatAndTheCreatureSoundBehind) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  const SMonsterType* rat = g.monsterTypes.FindType("base_rat");
  ASSERT_NE(rat, nullptr);
  SDungeonMap* village = g.currentWorld->FindMap("base_s0804");
  struct Case {
    const char* what;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"to a map object", [&] { s.MoveToMapObject("base_d1_arrival", 0); }},
      {"to a position on another map",
       [&] { s.MoveToMapPosition(g.currentWorld, village, s.cellX, s.cellY, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.threatCounter = 4;
    s.creatureSoundType = rat;
    c.move();
    EXPECT_EQ(s.threatCounter, 0);
    EXPECT_EQ(s.creatureSoundType, nullptr);
  }
  s.threatCounter = 4;
  s.MoveToMapPosition(g.currentWorld, village, 16 + 7, 12 + 7, 0, 0);
  EXPECT_EQ(s.threatCounter, 0) << "the same map";
}

}  // namespace
