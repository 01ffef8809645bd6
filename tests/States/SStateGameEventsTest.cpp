// The exploration state's event queue on the sample world: boxes and questions with their answers,
// moves and transitions, jail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "Controls/GameKey.h"
#include "Controls/SMessageBox.h"
#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "States/SStateGame.h"
#include "States/SStateScene.h"
#include "support/SampleGameTest.h"

namespace {

class GameEvents : public OrvaneTest::SampleGameTest {
 protected:
  // The first room of the level below the village, facing north.
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 2, 3);
    return s;
  }
  // The window cell of a sample entry.
  void CellOf(SStateGame& s, const char* name, int32_t& x, int32_t& y) {
    SDungeonMap* where = nullptr;
    SMapEntry* entry = game().currentWorld->FindEntry(name, &where);
    ASSERT_NE(entry, nullptr) << name;
    int32_t side = -1, layer = 1;
    s.LocateMapObject(where, entry, x, y, side, layer);
  }
  // The lines the box's body holds, with their colours.
  static std::string BodyText(const SStateGame& s) {
    std::string text;
    for (const auto& line : s.messageText.visibleLines)
      text += line.text + "/" + std::to_string(line.colourIndex) + " ";
    for (const auto& line : s.messageText.pendingLines)
      text += line.text + "/" + std::to_string(line.colourIndex) + " ";
    return text;
  }
};

TEST_F(GameEvents, MessagesShowOneBoxAtATimeAndAppendedLinesJoinTheNewest) {
  SStateGame& s = Start();
  s.QueueMessage("First", 0, nullptr);
  s.AppendToLastMessage("More", 2);
  s.QueueMessage("Second", 0, nullptr);
  Frame(20);
  ASSERT_EQ(s.activeDialog, &s.messageBox);
  EXPECT_EQ(s.playMode, 2);
  EXPECT_EQ(s.messageBox.buttonMask, SMessageBox::kOk) << "mask 0 shows Ok";
  EXPECT_EQ(BodyText(s), "First/1 More/2 ");
  ASSERT_EQ(s.events.size(), 1u) << "the second waits for the answer";
  Frame(100);
  EXPECT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.OnKeyDown(kKeyUse), 0);
  EXPECT_EQ(s.playMode, 1);
  EXPECT_EQ(s.activeDialog, nullptr);
  Frame(20);
  ASSERT_EQ(s.activeDialog, &s.messageBox);
  EXPECT_EQ(BodyText(s), "Second/1 ");
  s.OnKeyDown(kKeyUse);

  // Appending to an empty queue opens one box with the appended text alone.
  s.AppendToLastMessage("Alone", 0);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].sound, "bsnd_click");
  Frame(20);
  EXPECT_EQ(BodyText(s), "Alone/0 ");
  s.OnKeyDown(kKeyUse);
  EXPECT_FALSE(s.IsBusy());
}

TEST_F(GameEvents, ClickingTheBoxButtonAnswersIt) {
  SStateGame& s = Start();
  s.QueueMessage("Click me", 0, nullptr);
  Frame(20);
  ASSERT_EQ(s.activeDialog, &s.messageBox);
  const SCtrl& ok = s.messageBox.buttons[0];
  s.OnPointerDown(ok.x + ok.width / 2, ok.y + ok.height / 2);
  s.OnPointerUp(ok.x + ok.width / 2, ok.y + ok.height / 2);
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_EQ(s.playMode, 1);
}

TEST_F(GameEvents, AScriptQuestionIsAnsweredInTheContextItWasAskedIn) {
  SStateGame& s = Start();
  SEngineManager& engine = *game().engineManager;
  SDungeonMap* where = nullptr;
  SMapEntry* chest = game().currentWorld->FindEntry("base_d1_chest", &where);
  SMapEntry* door = game().currentWorld->FindEntry("base_d1_door", &where);
  ASSERT_NE(chest, nullptr);
  struct Case {
    int32_t mask, key, answer;
  } cases[] = {
      {SMessageBox::kYes | SMessageBox::kNo, kKeyUse, 1},
      {SMessageBox::kYes | SMessageBox::kNo, kKeyCancel, 2},
      {SMessageBox::kOk | SMessageBox::kCancel, kKeyCancel, 2},
  };
  for (const Case& c : cases) {
    engine.SetObjectContext(SEngineManager::kEventUse, chest, where, nullptr, nullptr, 3, 4, -1, 1, 0);
    s.QueueMessage("Take it?", c.mask, nullptr);
    // Another script runs before the question shows.
    engine.SetObjectContext(SEngineManager::kEventStepOn, door, where, nullptr, nullptr, 7, 3, -1, 1, 0);
    Frame(20);
    ASSERT_EQ(s.playMode, 2);
    s.OnKeyDown(c.key);
    EXPECT_EQ(engine.currentAnswer, c.answer) << c.mask << " " << c.key;
    EXPECT_EQ(engine.contextEntry, chest);
    EXPECT_EQ(engine.callContextX, 3);
    EXPECT_EQ(engine.eventCode, SEngineManager::kEventUse);
  }
  // A plain message is no question: the context stays as it is.
  engine.currentAnswer = 0;
  s.QueueMessage("Just news", 1, nullptr);
  Frame(20);
  s.OnKeyDown(kKeyUse);
  EXPECT_EQ(engine.currentAnswer, 0);
}

TEST_F(GameEvents, MoveQuestionAnswersByModeAndStepBackFlag) {
  SStateGame& s = Start();
  int32_t leverX = 0, leverY = 0;
  CellOf(s, "base_d1_lever", leverX, leverY);
  struct Case {
    int32_t mode, flag, key;
    bool moves, queuesTravelFirst, stepsBack;
  } cases[] = {
      {0, 0, kKeyUse, true, false, false},     // Yes, plain: at once
      {6, 0, kKeyUse, false, true, false},     // Yes, stairs: the transition first
      {6, 1, kKeyCancel, false, false, true},  // No with the flag: one cell back
      {6, 0, kKeyCancel, false, false, false}  // No without it: nothing
  };
  for (const Case& c : cases) {
    s.events.clear();
    s.playMode = 1;
    // Stand one step into the first room from (2, 3), as a player who walked onto the question's cell.
    s.cellX = 3;
    s.cellY = 3;
    s.facing = 270;
    s.lastStepDirection = 1;
    s.QueueMoveQuestion("base_d1_lever", "Go?", c.mode, c.flag);
    Frame(20);
    ASSERT_EQ(s.playMode, 3) << c.mode;
    s.QueueMessage("queued earlier", 0, nullptr);
    s.OnKeyDown(c.key);
    EXPECT_EQ(s.activeDialog, nullptr);
    EXPECT_EQ(s.playMode, 1);
    EXPECT_EQ(s.cellX == leverX && s.cellY == leverY, c.moves) << c.mode << c.key;
    const bool travelFirst = !s.events.empty() && s.events[0].kind == SGameEvent::kTravel &&
                             s.events[0].target == "base_d1_lever" && s.events[0].moveMode == c.mode;
    EXPECT_EQ(travelFirst, c.queuesTravelFirst);
    EXPECT_EQ(s.stepping, c.stepsBack) << c.mode << c.key;
    s.events.clear();
    for (int i = 0; i < 100 && s.stepping; ++i) Frame(10);
  }
}

TEST_F(GameEvents, TransitionsWaitTheirTicksThenMove) {
  SStateGame& s = Start();
  struct Row {
    int32_t mode, ticks;
    const char *sound, *bare;
  } rows[] = {
      {1, 20, nullptr, nullptr},
      {2, 40, nullptr, nullptr},
      {4, 100, "bsnd_ladderdown", "bsnd_ladderdown"},
      {5, 100, "bsnd_ladderup", "bsnd_ladderup"},
      {6, 80, "bsnd_stairdown", "bsnd_stairdownbare"},
      {7, 80, "bsnd_stairup", "bsnd_stairupbare"},
  };
  auto same = [](const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); };
  for (const Row& r : rows) {
    EXPECT_EQ(SStateGame::TransitionTicks(r.mode), r.ticks) << r.mode;
    EXPECT_TRUE(same(SStateGame::TransitionSound(r.mode, true, false), r.sound)) << r.mode;
    EXPECT_TRUE(same(SStateGame::TransitionSound(r.mode, true, true), r.bare)) << r.mode;
  }
  EXPECT_STREQ(SStateGame::TransitionSound(3, true, true), "bsnd_fallmale");
  EXPECT_STREQ(SStateGame::TransitionSound(3, false, false), "bsnd_fallfemale");
  EXPECT_EQ(SStateGame::TransitionSound(0, true, false), nullptr);

  int32_t leverX = 0, leverY = 0;
  CellOf(s, "base_d1_lever", leverX, leverY);
  const int32_t startX = s.cellX, startY = s.cellY;
  s.MoveToMapObject("base_d1_lever", 6);
  ASSERT_EQ(s.events.size(), 1u) << "a move with a mode waits for its transition";
  s.ProcessEvent(false);
  EXPECT_EQ(s.playMode, 4);
  for (int i = 0; i < 79; ++i) s.TickTransition();
  EXPECT_EQ(s.cellX, startX);
  EXPECT_EQ(s.cellY, startY);
  s.TickTransition();
  EXPECT_EQ(s.playMode, 1);
  EXPECT_EQ(s.cellX, leverX);
  EXPECT_EQ(s.cellY, leverY);
}

TEST_F(GameEvents, ATeleportFadesForNineteenTicksAndMovesOnTheTwentieth) {
  SStateGame& s = Start();
  int32_t leverX = 0, leverY = 0;
  CellOf(s, "base_d1_lever", leverX, leverY);
  s.QueueTravel("base_d1_lever", 1);
  s.ProcessEvent(false);
  ASSERT_EQ(s.playMode, 4);
  const int32_t fogEnd = s.dungeonView.fogEnd;
  const uint16_t colour = s.dungeonView.ambientColour;
  for (int i = 0; i < 19; ++i) s.TickTransition();
  EXPECT_EQ(s.playMode, 4);
  EXPECT_EQ(s.dungeonView.fogEnd, fogEnd - 19 * ((fogEnd - 672) / 20));
  EXPECT_GE(s.dungeonView.ambientColour >> 11, colour >> 11) << "the view turns bright";
  const int32_t fadedEnd = s.dungeonView.fogEnd;
  s.TickTransition();
  EXPECT_EQ(s.playMode, 1);
  EXPECT_EQ(s.cellX, leverX);
  EXPECT_EQ(s.cellY, leverY);
  EXPECT_NE(s.dungeonView.fogEnd, fadedEnd) << "the arrival's window restores the fog";
}

TEST_F(GameEvents, QueueRulesAndDiscardedKinds) {
  SStateGame& s = Start();
  // Another world's map objects are not queued; an unknown world is reported.
  s.QueueMoveQuestion("zzzz_gate", "Go?", 0, 0);
  s.QueueMoveToMapObject("zzzz_gate", 0);
  EXPECT_TRUE(s.events.empty());
  s.MoveToMapObject("zzzz_gate", 0);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].text, "This world doesn't exist.");
  s.events.clear();

  // A script's move waits in the queue; its turn moves at once.
  int32_t leverX = 0, leverY = 0;
  CellOf(s, "base_d1_lever", leverX, leverY);
  s.QueueMoveToMapObject("base_d1_lever", 0);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kMoveToObject);
  EXPECT_NE(s.cellX * 100 + s.cellY, leverX * 100 + leverY);
  Frame(20);
  EXPECT_EQ(s.cellX, leverX);
  EXPECT_EQ(s.cellY, leverY);

  // Kinds without a handler go without effect, and so does a scene the game does not have.
  SGameEvent noScene;
  noScene.kind = SGameEvent::kPlayScene;
  noScene.target = "bres_nosuchscene";
  s.QueueEvent(noScene);
  for (int32_t kind : {9, 13, 0, 23, -1}) {
    SGameEvent event;
    event.kind = kind;
    s.QueueEvent(event);
  }
  Frame(100);
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.playMode, 1);
  EXPECT_NE(game().currentState, static_cast<SState*>(game().stateScene.get()));

  // Nothing runs while a first-person action runs.
  s.QueueMessage("wait", 0, nullptr);
  s.fpsActions.push_back(std::make_unique<SFpsAction>());
  s.fpsActions.back()->kind = 7;
  Frame(50);
  EXPECT_EQ(s.events.size(), 1u);
  s.fpsActions.clear();
  Frame(50);
  EXPECT_TRUE(s.events.empty());
  s.OnKeyDown(kKeyUse);

  // A travel put in front runs before what was queued earlier.
  s.QueueMessage("later", 0, nullptr);
  s.QueueTravelFirst("base_d1_lever", 6);
  Frame(20);
  EXPECT_EQ(s.playMode, 4);

  // An answer in a mode that takes none is a fatal error.
  s.playMode = 5;
  EXPECT_THROW(s.OnDialogResult(SMessageBox::kOk), std::exception);
}

// A script's scene (event kind 21) plays over the suspended exploration state from its first page;
// its end brings the exploration back.
TEST_F(GameEvents, ASceneEventPlaysTheSceneAndComesBack) {
  SStateGame& s = Start();
  SGame& g = game();
  g.currentState = &s;
  s.QueueMessage("first", 0, nullptr);
  s.QueuePlayScene("bres_credits");
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[1].kind, 21);
  // The scene waits behind the box queued before it.
  Frame(20);
  EXPECT_EQ(s.activeDialog, &s.messageBox);
  s.OnKeyDown(kKeyUse);
  Frame(20);
  ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateScene.get()));
  EXPECT_EQ(g.stateScene->scene, g.scenes.Find("bres_credits"));
  EXPECT_EQ(g.stateScene->pageIndex, 0);
  EXPECT_EQ(g.stateScene->entryParams[0], 1) << "a scene of a running game hands back";
  ASSERT_FALSE(g.suspendedStates.empty());
  EXPECT_EQ(g.suspendedStates.back(), static_cast<SState*>(&s));
  EXPECT_TRUE(s.events.empty());
  // Its two pages, then back to exploring.
  int32_t next = 0;
  for (int i = 0; i < 4 && next == 0; ++i) next = g.stateScene->NextPage();
  g.SwitchState(next);
  EXPECT_EQ(g.currentState, static_cast<SState*>(&s));
  EXPECT_EQ(s.suspended, 0);
}

// The doors' lock question waits behind what was queued before it, with its lock.
TEST_F(GameEvents, TheLockQuestionWaitsItsTurn) {
  SStateGame& s = Start();
  SDungeonMap* where = nullptr;
  SMapEntry* entry = game().currentWorld->FindEntry("base_d1_trappeddoor", &where);
  ASSERT_NE(entry, nullptr);
  int32_t x = 0, y = 0, side = -1, layer = 1;
  s.LocateMapObject(where, entry, x, y, side, layer);
  SMapObject* door = s.GetCell(x, y)->GetSection3Object();
  ASSERT_NE(door, nullptr);
  s.QueueMessage("first", 0, nullptr);
  s.QueueLockQuestion("The door is locked.", where, entry, s.GetCell(x, y), door, true, true, false);
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[1].kind, 11);
  EXPECT_EQ(s.playMode, 1) << "nothing shows before its turn";
  EXPECT_EQ(s.lockEntry, nullptr);
  Frame(20);
  EXPECT_EQ(s.playMode, 2) << "the earlier box first";
  s.OnKeyDown(kKeyUse);
  Frame(20);
  EXPECT_EQ(s.playMode, 9);
  EXPECT_EQ(s.activeDialog, &s.messageBox);
  EXPECT_EQ(s.lockEntry, entry);
  EXPECT_EQ(s.lockObject, door);
  EXPECT_EQ(s.messageBox.buttonMask, SMessageBox::kCancel | SMessageBox::kDisarm | SMessageBox::kForce);
  s.OnDialogResult(SMessageBox::kCancel);
  EXPECT_EQ(s.playMode, 1);
}

TEST_F(GameEvents, MovePosStaysInsideTheWindow) {
  SStateGame& s = Start();
  int32_t leverX = 0, leverY = 0;
  CellOf(s, "base_d1_lever", leverX, leverY);
  const int32_t x = s.cellX, y = s.cellY;
  for (const auto& [px, py] : {std::pair{-1, 3}, {3, -1}, {s.windowSize, 3}, {3, s.windowSize}}) {
    s.MoveToPosition(px, py);
    EXPECT_EQ(s.cellX, x);
    EXPECT_EQ(s.cellY, y);
  }
  s.MoveToPosition(leverX, leverY);
  EXPECT_EQ(s.cellX, leverX);
  EXPECT_EQ(s.cellY, leverY);
}

TEST_F(GameEvents, NoPrisonLeavesThePlayerFree) {
  SStateGame& s = Start();
  s.SendToJail("");
  EXPECT_EQ(s.jailFlag, 0);
  EXPECT_EQ(s.playMode, 1);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].text, "There is no prison nearby - you are free - at least for the time being.");
}

TEST_F(GameEvents, ReleaseCostsDaysAttributesAndSkillsByCrime) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  auto attributeSum = [&] {
    int32_t sum = 0;
    for (int a = 1; a <= SPlayer::kAttributeCount; ++a) sum += player.attributes[a];
    return sum;
  };
  auto skillSum = [&] {
    int32_t sum = 0;
    for (int k = 1; k <= SPlayer::kSkillCount; ++k) sum += player.skills[k];
    return sum;
  };
  struct Case {
    uint32_t crime;
    uint32_t days;
    int32_t points;  // attributes and skills that lose one point each
  } cases[] = {{0, 1, 1}, {25, 2, 1}, {150, 15, 2}, {200, 20, 3}};
  for (const Case& c : cases) {
    for (int a = 1; a <= SPlayer::kAttributeCount; ++a) player.attributes[a] = 40;
    for (int k = 1; k <= SPlayer::kSkillCount; ++k) player.skills[k] = 10;
    player.race = 2;
    player.skills[11] = 0;  // the exempt skill out of the draw
    player.crime = c.crime;
    s.jailFlag = 1;
    s.jailMapName = "base_d1_jail";
    s.events.clear();
    const uint32_t before = s.gameMinutes;
    const int32_t attributes = attributeSum(), skills = skillSum();
    s.ReleaseFromJail();
    EXPECT_EQ(s.jailFlag, 0);
    EXPECT_EQ(s.gameMinutes - before, c.days * 1440) << c.crime;
    // Later picks differ from the first, so at least two attributes lose a point when three are
    // taken; the losses add up either way.
    EXPECT_EQ(attributeSum(), attributes - c.points) << c.crime;
    EXPECT_EQ(skillSum(), skills - c.points) << c.crime;
    EXPECT_EQ(player.crime, 0u);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_NE(s.events[0].text.find("sont en diminution.^"), std::string::npos);
  }

  // Two skills held and two taken: the first carries its word, the last is joined by "et".
  for (int k = 1; k <= SPlayer::kSkillCount; ++k) player.skills[k] = 0;
  player.skills[3] = player.skills[14] = 10;
  player.crime = 150;
  s.events.clear();
  s.ReleaseFromJail();
  ASSERT_EQ(s.events.size(), 1u);
  const std::string a = game().skills.GetName(3), b = game().skills.GetName(14);
  const std::string ab = "l'habilet$ " + a + ", et^ " + b + " sont en diminution.^";
  const std::string ba = "l'habilet$ " + b + ", et^ " + a + " sont en diminution.^";
  const std::string& text = s.events[0].text;
  EXPECT_TRUE(text.find(ab) != std::string::npos || text.find(ba) != std::string::npos) << text;
  EXPECT_EQ(player.skills[3] + player.skills[14], 18);

  // The exempt skill is named but keeps its points: 7 for race 1, 11 for the others.
  struct Exempt {
    int32_t race, skill, loss;
  } exempt[] = {{1, 7, 0}, {2, 11, 0}, {2, 7, 1}, {1, 11, 1}};
  for (const Exempt& e : exempt) {
    for (int k = 1; k <= SPlayer::kSkillCount; ++k) player.skills[k] = 0;
    player.skills[e.skill] = 10;
    player.race = e.race;
    player.crime = 0;
    s.ReleaseFromJail();
    EXPECT_EQ(player.skills[e.skill], 10 - e.loss) << e.race << " " << e.skill;
  }
}

}  // namespace
