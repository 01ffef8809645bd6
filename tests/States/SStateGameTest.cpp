// The exploration state itself: its busy test, its drawing and a new game's first steps on the
// sample world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Controls/GameKey.h"
#include "Controls/SWindow.h"
#include "Display/Display.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SItemList.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "States/SStateGame.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"
#include "support/SampleGameTest.h"

namespace {

TEST(SStateGame, IsBusyUntilEverythingHasSettled) {
  struct Case {
    const char* what;
    void (*set)(SStateGame&);
    bool busy;
  };
  const Case cases[] = {
      {"idle", [](SStateGame&) {}, false},
      {"turning", [](SStateGame& s) { s.turning = true; }, true},
      {"stepping", [](SStateGame& s) { s.stepping = true; }, true},
      {"bumping", [](SStateGame& s) { s.bumping = true; }, true},
      {"a dialog", [](SStateGame& s) { s.activeDialog = &s; }, true},
      {"an action", [](SStateGame& s) { s.pendingActions = 1; }, true},
      {"an event", [](SStateGame& s) { s.QueueMessage("x", 0, nullptr); }, true},
      {"a monster acting", [](SStateGame& s) { s.monstersActing = true; }, true},
      {"acting, early turn", [](SStateGame& s) { s.monstersActing = s.earlyTurn = true; }, false},
      {"an active monster", [](SStateGame& s) { s.activeMonsters = 1; }, true},
      {"a pending turn", [](SStateGame& s) { s.monsterTurnPending = true; }, true},
      {"not in play", [](SStateGame& s) { s.playMode = 2; }, true},
  };
  for (const Case& c : cases) {
    SStateGame state;
    c.set(state);
    EXPECT_EQ(state.IsBusy(), c.busy) << c.what;
  }
}

TEST(SStateGame, TheAmountTable) {
  EXPECT_EQ(SStateGame::GetAmount(0), 0);
  EXPECT_EQ(SStateGame::GetAmount(20), 20);
  EXPECT_EQ(SStateGame::GetAmount(21), 25);
  EXPECT_EQ(SStateGame::GetAmount(227), 1000000000);
  EXPECT_EQ(SStateGame::GetAmount(228), 0) << "past the table";
}

TEST(SStateGame, TheCameraNeverRunsIntoTheNextCell) {
  SStateGame state;
  state.cellX = 3;
  state.cellY = 4;
  state.subX = 0x10000;
  state.subY = 0x8000;
  state.facing = 90;
  state.DrawView();
  EXPECT_EQ(state.dungeonView.playerX, 3 * 65536 + 0xFFFF);
  EXPECT_EQ(state.dungeonView.playerY, 4 * 65536 + 0x8000);
  EXPECT_EQ(state.dungeonView.facing, 90 * 65536);
}

// A window that counts its drawing.
class DrawProbe : public SWindow {
 public:
  void Draw() override { ++draws; }
  int draws = 0;
};

using SampleExploration = OrvaneTest::SampleGameTest;

TEST_F(SampleExploration, AttachingAgainKeepsTheLightArrays) {
  StartGame();
  SStateGame& s = *game().stateGame;
  const int side = 2 * game().viewRadius + 2;
  EXPECT_EQ(s.lightA.size(), size_t(side * side));
  EXPECT_EQ(s.lightC.size(), size_t(side * side));
  const uint16_t* before = s.lightA.data();
  s.Attach(&game());
  EXPECT_EQ(s.lightAllocations, 1u);
  EXPECT_EQ(s.lightA.data(), before);
  EXPECT_EQ(s.gameMinutes, 880u);
  EXPECT_EQ(s.previousCellX, -1);
  EXPECT_EQ(s.windowSize, game().viewWindowSize);
  EXPECT_EQ(s.dungeonView.gridWidth, game().viewWindowSize);
}

TEST_F(SampleExploration, ANewGameStartsOnTheStartEntry) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  // The village square, on the tile's cell (16, 13) in the middle of the window.
  SDungeonMap* village = g.worldList.FindMap("base_s0804");
  ASSERT_NE(village, nullptr);
  EXPECT_EQ(s.map, village);
  EXPECT_EQ(s.world, g.currentWorld);
  EXPECT_EQ(s.surfaceWindow, 1);
  EXPECT_EQ(s.cellX, 16 + s.radius);
  EXPECT_EQ(s.cellY, 13 + s.radius);
  EXPECT_EQ(s.facing, 0);
  EXPECT_EQ(s.gameRunning, 1);
  for (const SWindow* dialog :
       {static_cast<const SWindow*>(&s.spellbookDialog), static_cast<const SWindow*>(&s.lockpickDialog),
        static_cast<const SWindow*>(&s.potionDialog), static_cast<const SWindow*>(&s.restDialog),
        static_cast<const SWindow*>(&s.shipTravelDialog), static_cast<const SWindow*>(&s.markRecallDialog),
        static_cast<const SWindow*>(&s.enchantItemDialog), static_cast<const SWindow*>(&s.gameMapDialog)}) {
    EXPECT_EQ(dialog->parent, &s);
    EXPECT_EQ(dialog->game, &g);
  }
  // In the level below the rat and the chain mail's pile are in their cells, with view numbers; the
  // chest stands against the room's west wall, and its pile, in no cell, is numbered for the wall.
  GoTo("base_d1", 2, 3);
  SDungeonMap* level = g.worldList.FindMap("base_d1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(10, 6), 1), 1);
  EXPECT_NE(level->FindMonsterById(1)->displaySlot, 0);
  EXPECT_EQ(s.GetCell(4, 10)->pileSlot, 3);
  EXPECT_EQ(s.GetCell(3, 4)->pileSlot, 0);
  EXPECT_EQ(s.GetCell(0, 4)->sideEntry[1], level->FindEntryByName("base_d1_chest")->id);
  EXPECT_NE(level->FindItemPileById(1)->viewNumber, 0);
  EXPECT_EQ(s.GetCell(7, 3)->section3Entry, level->FindEntryByName("base_d1_door")->id);
  // Seen: the start cell and the room to the north, not the wall row's far side.
  EXPECT_TRUE(level->IsCellExplored(2, 3));
  EXPECT_TRUE(level->IsCellExplored(2, 1));
  EXPECT_TRUE(level->IsCellExplored(2, 0));
  EXPECT_FALSE(level->IsCellExplored(10, 6));

  // Entering again from another state keeps the position and reloads the window.
  s.cellX = 4;
  s.Enter(0, 0, 0, 0);
  EXPECT_EQ(s.cellX, 4);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(10, 6), 1), 1);
}

// The introduction's scenes leave the script context of a scene behind; the race's start program
// still greets the new character in a box, and its "(this)" is no object of the scenes.
TEST_F(SampleExploration, TheStartProgramsWelcomeShowsAfterTheIntroductionsScenes) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  g.engineManager->SetObjectContext(4, nullptr, nullptr, nullptr, nullptr, 3, 4, -1, 1, 2);
  g.engineManager->SetSceneContext();
  SStateGame& s = *g.stateGame;
  s.Enter(1, 0, 0, 0);
  ASSERT_FALSE(s.events.empty());
  EXPECT_EQ(s.events.front().kind, SGameEvent::kMessage);
  EXPECT_EQ(s.events.front().text.rfind("Welcome, ", 0), 0u) << s.events.front().text;
  EXPECT_EQ(g.engineManager->callContextKind, SEngineManager::kContextGame);
  EXPECT_EQ(g.engineManager->callContextX, -1);
}

TEST_F(SampleExploration, AMissingStartEntryIsFatal) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SDungeonMap* village = g.worldList.FindMap("base_s0804");
  ASSERT_NE(village, nullptr);
  auto& entries = village->entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const auto& e) {
                                 return e->GetName() != nullptr && std::string(e->GetName()) == "base_start";
                               }),
                entries.end());
  EXPECT_FATAL_DETAIL(g.stateGame->Enter(1, 0, 0, 0), OrvaneTest::FatalHead("States/SStateGame", 1240),
                      "The start entry \"base_start\" is missing from the world \"base\"");
}

TEST_F(SampleExploration, RestingAndShipTravelDrawOnlyTheirDialog) {
  SStateGame& s = StartExploring();
  Display& display = *SGameContext(&game()).GetDisplay();
  DrawProbe dialog;
  s.activeDialog = &dialog;
  for (int mode : {12, 16, 6}) {
    display.dungeonView = nullptr;
    dialog.draws = 0;
    s.playMode = mode;
    s.Draw();
    EXPECT_EQ(dialog.draws, 1) << mode;
    // Only a drawn view hands the display its record.
    EXPECT_EQ(display.dungeonView, mode == 6 ? &s.dungeonView : nullptr) << mode;
  }
  s.activeDialog = nullptr;
  s.playMode = 1;
}

// A control that notes how many driver calls were made when the window's children were drawn.
class ChildProbe : public SCtrl {
 public:
  void Draw() override { callsBefore = driver != nullptr ? driver->Calls().size() : 0; }
  const DisplayDriverRecording* driver = nullptr;
  size_t callsBefore = 0;
};

TEST_F(SampleExploration, TheTargetPanelsLieOverThePanelAndWaitForATurnsEnd) {
  StartGame();
  SStateGame& s = *game().stateGame;
  ASSERT_TRUE(game().saveManager.StartNewGame());
  s.Enter(1, 0, 0, 0);
  // A hostile target on the left: its red health bar marks the panel's drawing.
  SMonster target;
  s.target1 = &target;
  s.targetHostile[0] = 1;
  s.targetPercent[0] = 100;
  s.targetLines[0] = 1;
  auto recording = std::make_unique<Display>(&game(), &DisplayDriverRecording::Make);
  auto* driver = static_cast<DisplayDriverRecording*>(recording->driver.get());
  driver->CreateDevice(nullptr);
  ChildProbe probe;
  probe.driver = driver;
  probe.AddToWindowAt(&s, 0, 0, 1, 1, 0);
  auto panelCalls = [&] {
    std::vector<size_t> at;
    const auto& calls = driver->Calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == "FillRect" && !calls[i].numbers.empty() &&
          uint32_t(calls[i].numbers[0]) == 0xFFFF0000u)
        at.push_back(i);
    return at;
  };
  std::swap(game().display, recording);
  for (bool turning : {false, true}) {
    SCOPED_TRACE(turning ? "turning" : "at rest");
    driver->ClearCalls();
    probe.callsBefore = 0;
    s.turning = turning;
    s.Draw();
    const std::vector<size_t> panels = panelCalls();
    if (turning) {
      EXPECT_TRUE(panels.empty()) << driver->Transcript();
    } else {
      ASSERT_FALSE(panels.empty()) << driver->Transcript();
      EXPECT_GE(panels.front(), probe.callsBefore) << "drawn after the side panel's controls";
    }
  }
  std::swap(game().display, recording);
  s.turning = false;
  s.target1 = nullptr;
  s.RemoveChild(&probe);
}

TEST_F(SampleExploration, TheRainFallsByTheTimeSinceTheLastFrame) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  ASSERT_TRUE(s.map->IsSurfaceTile());
  Display& display = *SGameContext(&game()).GetDisplay();
  s.rainStrength = 400;
  s.UpdateRain(true);
  ASSERT_GT(display.rainCount, 0);
  struct Case {
    uint32_t since;  // ms since the last rain step
    float seconds;   // how far the drops fall
  };
  // 100 ms is a tenth of a second; a pause above 200 ms counts as 50 ms.
  const Case cases[] = {{100, 6553.0f / 65536.0f}, {200, 13107.0f / 65536.0f}, {900, 3276.0f / 65536.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    s.UpdateRain(true);
    // The first drop placed well inside the view, so that it does not leave it in this step.
    RainDrop& drop = display.rainDrops[0];
    drop.x = display.ViewRect()[2] / 2;
    drop.y = 10.0f;
    const RainDrop before = drop;
    s.lastRainStep = s.Now() - c.since;
    s.DrawView();
    EXPECT_NEAR(display.rainDrops[0].x, before.x + before.vx * c.seconds, 1e-2f);
    EXPECT_NEAR(display.rainDrops[0].y, before.y + before.vy * c.seconds, 1e-2f);
    EXPECT_EQ(s.lastRainStep, s.Now());
  }
  // Dry, or under a dungeon's ceiling, the drops stay where they are.
  s.rainStrength = 0;
  const RainDrop still = display.rainDrops[0];
  s.lastRainStep = s.Now() - 100;
  s.DrawView();
  EXPECT_EQ(display.rainDrops[0].y, still.y);
}

TEST_F(SampleExploration, ResumingPutsThePlayBackInOrder) {
  SStateGame& s = StartExploring();
  SGame& g = game();
  SEngineManager& engine = *SGameContext(&g).EngineManager();
  // What a conversation and a scene leave behind.
  engine.callContextKind = SEngineManager::kContextConversation;
  SNpcType& scratch = *s.ScratchNpcType();
  SNpcConversation talk;
  scratch.conversations->named.push_back(&talk);
  s.heldKeys[kKeyForward] = 1;
  s.blockedKey = kKeyForward;
  s.blockedUntil = 123456;
  s.buttons[SStateGame::kForward].state |= SCtrl::kPressed;
  s.buttons[SStateGame::kAttack].state |= SCtrl::kPressed;
  g.pressedControl = &s.buttons[SStateGame::kForward];
  engine.pendingRefreshes.push_back({s.map, s.cellX, s.cellY, -1, 1});

  s.Resume();
  EXPECT_EQ(engine.callContextKind, SEngineManager::kContextGame);
  EXPECT_TRUE(scratch.conversations->named.empty());
  EXPECT_EQ(s.heldKeys[kKeyForward], 0);
  EXPECT_EQ(s.blockedKey, 0);
  EXPECT_EQ(s.blockedUntil, 0u);
  EXPECT_EQ(s.buttons[SStateGame::kForward].state & SCtrl::kPressed, 0);
  EXPECT_EQ(s.buttons[SStateGame::kAttack].state & SCtrl::kPressed, 0);
  EXPECT_NE(g.pressedControl, static_cast<SCtrl*>(&s.buttons[SStateGame::kForward]));
  EXPECT_TRUE(engine.pendingRefreshes.empty()) << "the queued cells are drawn anew";
}

TEST_F(SampleExploration, ReleasingHeldInputReleasesTheButtonsAndTheBlockedKey) {
  SStateGame& s = StartExploring();
  s.heldKeys[kKeyHit] = 1;
  s.pressedArrow = kKeyForward;
  s.blockedKey = kKeyForward;
  s.blockedUntil = 99;
  const SStateGame::Button moves[] = {SStateGame::kAttack,     SStateGame::kTurnLeft,   SStateGame::kForward,
                                      SStateGame::kTurnRight,  SStateGame::kStrafeLeft, SStateGame::kBack,
                                      SStateGame::kStrafeRight};
  for (SStateGame::Button b : moves) s.buttons[b].state |= SCtrl::kPressed;
  s.ReleaseHeldInput();
  EXPECT_EQ(s.heldKeys[kKeyHit], 0);
  EXPECT_EQ(s.pressedArrow, 0);
  EXPECT_EQ(s.blockedKey, 0);
  EXPECT_EQ(s.blockedUntil, 0u);
  for (SStateGame::Button b : moves) EXPECT_EQ(s.buttons[b].state & SCtrl::kPressed, 0) << int(b);
}

// A dialog that answers every key with the same result.
class AnsweringDialog : public SWindow {
 public:
  int32_t OnKeyDown(int32_t) override { return answer; }
  int32_t answer = 0;
};

TEST_F(SampleExploration, EveryAnswerOfTheActiveDialogGoesToTheAnswerHandling) {
  SStateGame& s = StartExploring();
  AnsweringDialog dialog;
  s.activeDialog = &dialog;
  // Mark and recall, enchanting and ship travel close on any answer.
  for (int32_t mode : {14, 15, 16}) {
    s.activeDialog = &dialog;
    s.playMode = mode;
    dialog.answer = 7;
    EXPECT_EQ(s.OnKeyDown(kKeyUse), 0) << mode;
    EXPECT_EQ(s.activeDialog, nullptr) << mode;
    EXPECT_EQ(s.playMode, 1) << mode;
  }
  // No answer is no answer.
  s.activeDialog = &dialog;
  s.playMode = 6;
  dialog.answer = 0;
  EXPECT_EQ(s.OnKeyDown(kKeyUse), 0);
  EXPECT_EQ(s.activeDialog, &dialog);
  // The spellbook's mode takes no answer: one is a fatal error, not a state code for the game.
  dialog.answer = 4;
  EXPECT_FATAL_AT(s.OnKeyDown(kKeyUse), "States/SStateGame", 3240);
  s.activeDialog = nullptr;
  s.playMode = 1;
}

}  // namespace
