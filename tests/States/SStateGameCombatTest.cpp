// Fights in the sample world under a fake clock: the player's swing, hits and kills, monsters that
// come and strike, damage indicators, the target panels and the map's ban on attacking.
#include <gtest/gtest.h>

#include <string>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace {

class Combat : public OrvaneTest::SampleGameTest {
 protected:
  // The first room of the level below the village, facing north.
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 2, 3);
    return s;
  }
  // Frames of 10 ms while the state is busy, at most `limit` ms.
  void RunWhileBusy(SStateGame& s, uint32_t limit = 5000) {
    for (uint32_t t = 0; t < limit && (s.IsBusy() || !s.fpsActions.empty()); t += 10) Frame(10);
  }
  // Turns the player toward a free neighbour with a free cell beyond it; the direction, or -1.
  int32_t FaceAnOpening(SStateGame& s) {
    for (int32_t d = 0; d < 4; ++d) {
      const int32_t x = s.cellX + SStateGame::kDirectionOffsets[d][0];
      const int32_t y = s.cellY + SStateGame::kDirectionOffsets[d][1];
      SMapCell* cell = s.GetCell(x, y);
      if (cell == nullptr || cell->occupantSlots != 0 || s.IsCellBlocked(nullptr, d, x, y)) continue;
      s.facing = (360 - d * 90) % 360;
      return d;
    }
    return -1;
  }
  // A monster of the type in window cell (x, y) of the current window.
  SMonster* Spawn(SStateGame& s, const char* typeName, int32_t x, int32_t y) {
    SGame& g = game();
    const SMonsterType* type = g.monsterTypes.FindType(typeName);
    SDungeonMap* holder = s.GetMapAt(x, y);
    if (type == nullptr || holder == nullptr) return nullptr;
    SMonster* m = holder->SpawnMonster(type, s.WindowToMapX(x, y), s.WindowToMapY(x, y));
    if (m == nullptr) return nullptr;
    m->displaySlot = s.nextDisplaySlot++;
    s.PlaceMonster(*m, *holder, x, y);
    s.UpdateOccupantPositions();
    return m;
  }
};

TEST_F(Combat, AttackingIsRefusedOnAMapThatForbidsIt) {
  SStateGame& s = Start();
  s.map->flags |= 4;
  const uint32_t minutes = s.gameMinutes;
  s.OnKeyDown(8);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].text, "Attacking is forbidden on this map.");
  EXPECT_TRUE(s.fpsActions.empty()) << "no swing";
  EXPECT_EQ(s.gameMinutes, minutes) << "no minute passes";
}

TEST_F(Combat, ThePlayersFistsHitAndKillAMonsterInFront) {
  SStateGame& s = Start();
  s.map->flags &= uint16_t(~4);
  const int32_t d = FaceAnOpening(s);
  ASSERT_GE(d, 0);
  const int32_t x = s.cellX + SStateGame::kDirectionOffsets[d][0];
  const int32_t y = s.cellY + SStateGame::kDirectionOffsets[d][1];
  SMonster* rat = Spawn(s, "base_rat", x, y);
  ASSERT_NE(rat, nullptr);
  const uint8_t id = rat->id;
  SDungeonMap* holder = s.GetMapAt(x, y);
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, rat);
  EXPECT_EQ(s.targetHostile[0], 1);
  EXPECT_EQ(s.targetName[0], "Rat");
  EXPECT_EQ(s.targetPercent[0], 100);

  const std::string line = OrvaneTools::PlayDriver::StateLine(game());
  EXPECT_NE(line.find("\"targets\": [{\"name\": \"Rat\", \"percent\": 100, \"hostile\": true}]"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("\"selectedTarget\": 0, \"threat\": "), std::string::npos) << line;
  // The panels at the layout of a 16:9 screen take 70/200 of the view's width.
  s.LayoutTargetPanels();
  EXPECT_EQ(s.targetLayout.panelWidth, s.viewWidth * (game().screenLayoutCode == 19 ? 70 : 80) / 200);
  EXPECT_EQ(s.target1, nullptr) << "laying out clears the targets";
  s.UpdateTargetInfo();

  const uint32_t experience = game().player.experience;
  int swings = 0;
  for (; swings < 40 && holder->FindMonsterById(id) != nullptr; ++swings) {
    s.OnKeyDown(8);
    ASSERT_FALSE(s.fpsActions.empty());
    EXPECT_EQ(s.fpsActions[0]->kind, 1);
    RunWhileBusy(s);
    // The monster's answer: clear its turn so the next swing can start.
    s.ClearMonsterTurns();
    if (SMonster* left = holder->FindMonsterById(id)) left->actionTimer = 0;
    RunWhileBusy(s);
  }
  EXPECT_EQ(holder->FindMonsterById(id), nullptr) << "killed after " << swings << " swings";
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(x, y), 1), 0);
  EXPECT_EQ(s.target1, nullptr);
  EXPECT_GT(game().player.experience, experience);
}

TEST_F(Combat, TheFacedMonstersPanel) {
  SStateGame& s = Start();
  const int32_t d = FaceAnOpening(s);
  ASSERT_GE(d, 0);
  const int32_t x = s.cellX + SStateGame::kDirectionOffsets[d][0];
  const int32_t y = s.cellY + SStateGame::kDirectionOffsets[d][1];
  SMonster* wolf = Spawn(s, "base_wolf", x, y);
  ASSERT_NE(wolf, nullptr);
  wolf->hitPoints = int16_t(wolf->MaxHitPoints() / 2);
  s.UpdateHandSprites();
  s.UpdateTargetInfo();
  // The state was entered by hand: make it the one drawn.
  game().currentState = &s;
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "combat_wolf_panel_1920x1080"));
}

TEST_F(Combat, AMonsterComesAndStrikesThePlayer) {
  SStateGame& s = Start();
  const int32_t d = FaceAnOpening(s);
  ASSERT_GE(d, 0);
  const int32_t x = s.cellX + SStateGame::kDirectionOffsets[d][0];
  const int32_t y = s.cellY + SStateGame::kDirectionOffsets[d][1];
  SMonster* wolf = Spawn(s, "base_wolf", x, y);
  ASSERT_NE(wolf, nullptr);
  SPlayer& player = game().player;
  player.health = uint16_t(player.GetMaxHealth());
  const uint16_t before = player.health;
  bool struck = false;
  for (int turn = 0; turn < 30 && !struck; ++turn) {
    s.PlanMonsterTurn(false, 0, 0);
    EXPECT_EQ(s.threatCounter, 4) << "a wolf next to the player threatens";
    for (int i = 0; i < 300 && (!s.activeMonsterList.empty() || s.monstersActing); ++i) Frame(10);
    struck = player.health < before;
    RunWhileBusy(s);
  }
  EXPECT_TRUE(struck);
  EXPECT_LT(s.healthPercent, 100);
  EXPECT_TRUE(s.activeMonsterList.empty()) << "the blow took the record";
}

TEST_F(Combat, DamageIndicatorsTickEveryOtherStepAndLeaveTheStateIdle) {
  SStateGame& s = Start();
  struct Case {
    const char* name;
    void (*show)(SStateGame&);
    bool poisoned;
    bool sound;
  };
  const Case cases[] = {
      {"a blow", [](SStateGame& st) { st.ShowPlayerDamage(5, 0); }, false, true},
      {"poison", [](SStateGame& st) { st.ShowEffectDamage(3); }, true, false},
      {"bleeding", [](SStateGame& st) { st.ShowTimedDamage(2); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.lastCombatSound.clear();
    c.show(s);
    ASSERT_EQ(s.fpsActions.size(), 1u);
    EXPECT_EQ(s.pendingActions, 0u) << "an indicator alone leaves the state idle";
    s.TickFpsActions();
    EXPECT_EQ(s.fpsActions[0]->frame, 0) << "the first step comes on the second tick";
    s.TickFpsActions();
    EXPECT_EQ(s.fpsActions[0]->frame, 1);
    const SControlPictures& pictures = SGameContext(&game()).Pictures();
    EXPECT_EQ(s.portrait.overlay, c.poisoned ? pictures.poisonedOverlay : pictures.damagedOverlay);
    EXPECT_NE(s.portrait.overlay, nullptr);
    EXPECT_EQ(s.lastCombatSound == "bsnd_hitclub", c.sound);
    for (int i = 0; i < 40 && !s.fpsActions.empty(); ++i) s.TickFpsActions();
    EXPECT_TRUE(s.fpsActions.empty());
    EXPECT_EQ(s.portrait.overlay, nullptr);
  }
}

}  // namespace
