// Fights in the sample world under a fake clock: the player's swing, hits and kills, monsters that
// come and strike, damage indicators, the target panels and the map's ban on attacking.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSound.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "hss/hssSound.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"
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
    m->displaySlot = s.NextMonsterDisplaySlot();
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

// One swing per weapon kind, stepped by the 30-ms tick on the game clock: the frame the blow lands or
// the missile leaves on, when it leaves, how the swing ends and when the second weapon starts.
TEST_F(Combat, EachWeaponKindSwingsOnItsOwnFrames) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  SItemType ammunition;
  ammunition.itemClass = SItemType::kClassWeapon;
  ammunition.className = "bres_quiver";
  SItemEntry* stack = player.AddItems(&ammunition, 1);
  ASSERT_NE(stack, nullptr);
  player.equipment[SPlayer::kQuiverSlot] = stack;
  SItemAnimation* fist = s.FindHandAnimation("bres_fpsfist");
  SItemAnimation* sword = s.FindHandAnimation("bres_fpsswing");
  SItemAnimation* bow = s.FindHandAnimation("bres_fpsbow");
  ASSERT_TRUE(fist != nullptr && sword != nullptr && bow != nullptr);
  // A crossbow of three pictures and one sequence.
  SItemAnimation crossbow;
  crossbow.imageIndexes = sword->imageIndexes;
  crossbow.furtherBytes[0] = 255;
  crossbow.soundName = bow->soundName;
  SSound* shot = game().sounds.Find(bow->soundName);
  ASSERT_NE(shot, nullptr);

  struct Case {
    const char* what;
    SItemAnimation* animation;
    uint8_t fullSequence, isBow, isCrossbow;
    int32_t startFrame;
    bool secondWeapon;
    int32_t strikeFrame;   // -1: no blow
    int32_t launchFrame;   // -1: nothing leaves
    uint32_t launchAfter;  // ms from the first step
    int32_t lastFrame;     // the frame the swing ends on
    bool shotSounds;       // a missile weapon sounds as it is drawn, a melee swing only when it wounds
  };
  const Case cases[] = {
      {"fists: the whole sequence, the blow at frame 3", fist, 1, 0, 0, 0, false, 3, -1, 0, 0, false},
      {"a sword's whole sequence", sword, 1, 0, 0, 0, false, 3, -1, 0, 0, false},
      {"a sword's second sequence from its start frame, the blow at 5", sword, 0, 0, 0, 2, false, 5, -1, 0, 1,
       false},
      {"a bow: frame 1 held 120 ms, one arrow loosed at 2", bow, 0, 1, 0, 0, false, -1, 2, 60 + 120, 1, true},
      {"a crossbow: drawn at 1, loosed at 4, back down to 0", &crossbow, 0, 0, 1, 0, false, -1, 4,
       120 + 60 + 60 + 60, -1, true},
      {"two weapons: the second starts 80 ms after the first", fist, 1, 0, 0, 0, true, 3, -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ammunition.subclass = c.isCrossbow != 0 ? 13 : 11;
    stack->value = 5;
    const uint32_t start = game().gameTime;
    SFpsAction& a = s.AppendFpsAction(1);
    a.direction = int32_t(DirectionOfAngle(s.facing));
    a.mainHandActive = 1;
    a.mainAnimation = c.animation;
    a.fullSequence = c.fullSequence;
    a.bow = c.isBow;
    a.crossbow = c.isCrossbow;
    a.frame = int8_t(c.startFrame);
    if (c.secondWeapon) {
      a.offHandMode = 1;
      a.offAnimation = sword;
      a.offFullSequence = 1;
      a.offStepTime = start + 80;
    }
    s.currentStrike.kind = 0;
    shot->mixerSound.reset();
    int32_t struck = -1, launched = -1, lastFrame = 99;
    uint32_t firstStep = 0, launchTime = 0, offStart = 0;
    bool over = false;
    for (int tick = 1; tick <= 200 && !over; ++tick) {
      game().gameTime = start + uint32_t(30 * tick);
      const int32_t before = a.frame;
      const int32_t offBefore = a.offFrame;
      lastFrame = before;
      over = s.TickWeaponSwing(a);
      if (firstStep == 0 && a.lastStepTime != 0) firstStep = game().gameTime;
      if (offStart == 0 && a.offFrame != offBefore) offStart = game().gameTime - start;
      if (s.currentStrike.kind == 1) {
        EXPECT_EQ(struck, -1) << "one blow";
        struck = before;
        s.currentStrike.kind = 0;
      }
      if (s.fpsActions.back()->kind == 2) {
        EXPECT_EQ(launched, -1) << "one missile";
        launched = before;
        launchTime = game().gameTime - firstStep;
        s.fpsActions.pop_back();
      }
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(struck, c.strikeFrame);
    EXPECT_EQ(launched, c.launchFrame);
    if (c.launchFrame >= 0) {
      EXPECT_EQ(launchTime, c.launchAfter);
      EXPECT_EQ(stack->value, 4) << "one from the stack";
    }
    EXPECT_EQ(firstStep - start, 30u) << "the first step on the first tick";
    if (c.secondWeapon) {
      EXPECT_GE(offStart, 80u);
      EXPECT_LT(offStart, 80u + 30u);
    } else {
      EXPECT_EQ(offStart, 0u);
    }
    if (c.isCrossbow == 0)
      EXPECT_EQ(lastFrame, c.lastFrame) << "back at rest";
    else
      EXPECT_LE(lastFrame, 0) << "the crossbow comes back down";
    EXPECT_EQ(s.dungeonView.twoHanded, 0) << "no missile left in the off hand";
    EXPECT_EQ(shot->mixerSound != nullptr, c.shotSounds);
    s.fpsActions.clear();
    s.SyncFpsCount();
    s.ClearMonsterTurns();
  }
  player.equipment[SPlayer::kQuiverSlot] = nullptr;
  player.RemoveEntry(stack).reset();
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
    SSound* hit = game().sounds.Find("bsnd_hitclub");
    ASSERT_NE(hit, nullptr);
    hit->mixerSound.reset();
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
    EXPECT_EQ(hit->mixerSound != nullptr, c.sound) << "a blow sounds, a wound from inside does not";
    for (int i = 0; i < 40 && !s.fpsActions.empty(); ++i) s.TickFpsActions();
    EXPECT_TRUE(s.fpsActions.empty());
    EXPECT_EQ(s.portrait.overlay, nullptr);
  }
}

// What the panels find along the facing line: the fog's end, a closed door, two occupants of one
// cell, and the selection falling back to the first when the second is gone.
TEST_F(Combat, TheTargetSearchAlongTheLine) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 1, 3, 3);  // the first room's west end, facing east along row 3
  const int32_t east = 1;
  const auto ahead = [&](int32_t n, int32_t& x, int32_t& y) {
    x = s.cellX + n * SStateGame::kDirectionOffsets[east][0];
    y = s.cellY + n * SStateGame::kDirectionOffsets[east][1];
  };
  int32_t x = 0, y = 0;
  ahead(4, x, y);
  SMonster* rat = Spawn(s, "base_rat", x, y);
  ASSERT_NE(rat, nullptr);
  s.fogEndCells = 3;
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, nullptr) << "four cells ahead lies beyond the fog's end of 3";
  s.fogEndCells = 4;
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, rat);
  EXPECT_EQ(s.target2, nullptr);

  SMonster* wolf = Spawn(s, "base_wolf", x, y);
  ASSERT_NE(wolf, nullptr);
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, rat);
  EXPECT_EQ(s.target2, wolf) << "two occupants fill both panels";
  EXPECT_EQ(s.targetName[1], "Wolf");
  s.selectedTarget = 1;
  // The second goes: the selection returns to the first.
  SMapCell* cell = s.GetCell(x, y);
  ASSERT_EQ(SStateGame::Occupant(*cell, 2), wolf->id);
  s.SetOccupant(*cell, 2, 0);
  s.UpdateTargetInfo();
  EXPECT_EQ(s.selectedTarget, 0);
  EXPECT_EQ(s.target2, nullptr);

  // The den's door between the player and a creature hides it while closed.
  GoTo("base_d1", 19, 6, 0);
  SMapEntry* door = s.map->FindEntryByName("base_d1_dendoor");
  ASSERT_NE(door, nullptr);
  SMonster* behind = Spawn(s, "base_rat", s.cellX, s.cellY - 2);
  ASSERT_NE(behind, nullptr);
  s.fogEndCells = 6;
  door->flags = uint8_t(door->flags | 0x02);
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, nullptr) << "the closed door hides";
  EXPECT_EQ(s.target2, nullptr);
  door->flags = uint8_t(door->flags & ~0x02);
  s.UpdateTargetInfo();
  // The den's wolf may have come to the same cell: the rat is then its second occupant.
  EXPECT_TRUE(s.target1 == behind || s.target2 == behind) << "the open door does not hide";
}

// Stairs stand in the cell ahead of the player in the open north meadow, with a villager behind them:
// the stairs hide him and no panel names him. Turned east, a villager in the open is named.
TEST_F(Combat, StairsHideWhoStandsBehindThem) {
  SStateGame& s = StartExploring();
  GoTo("base_s0803", 5, 12, 0);
  const SMapObjects* objects = SGameContext(&game()).MapObjects();
  ASSERT_NE(objects, nullptr);
  const SMapObject* stairs = objects->Find("bres_stair01");
  ASSERT_NE(stairs, nullptr);
  s.GetCell(s.cellX, s.cellY - 1)->section3Object = SMapObjects::GlobalIndexOf(stairs);
  SMonster* hidden = Spawn(s, "base_villager", s.cellX, s.cellY - 2);
  SMonster* open = Spawn(s, "base_villager", s.cellX + 2, s.cellY);
  ASSERT_TRUE(hidden != nullptr && open != nullptr);
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, nullptr) << "behind the stairs";
  EXPECT_EQ(s.npcTarget, nullptr);
  s.facing = 270;
  s.UpdateTargetInfo();
  EXPECT_EQ(s.target1, open);
  EXPECT_EQ(s.targetName[0], "Villager");
}

// A townsperson sharing the player's cell is faced only while it stands in the cell's front half; from
// the rear half the look goes on ahead. Every facing has its own front half.
TEST_F(Combat, ATownspersonInTheOwnCellIsFacedFromItsFrontHalfOnly) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 1, 3, 3);  // the first room's west end, facing east along row 3
  s.fogEndCells = 6;
  SMonster* rat = Spawn(s, "base_rat", s.cellX + 2, s.cellY);
  ASSERT_NE(rat, nullptr);
  // Spawned beside the player, then stepped into the player's cell.
  SMonster* person = Spawn(s, "base_villager", s.cellX, s.cellY + 1);
  ASSERT_NE(person, nullptr);
  SMapCell* beside = s.GetCell(s.cellX, s.cellY + 1);
  ASSERT_EQ(SStateGame::Occupant(*beside, 1), person->id);
  s.SetOccupant(*beside, 1, 0);
  s.SetOccupant(*s.GetCell(s.cellX, s.cellY), 1, person->id);
  person->x = uint8_t(s.GetMapX());
  person->y = uint8_t(s.GetMapY());
  ViewMonster* drawn = s.GetMonsterDisplay(person->displaySlot);
  ASSERT_NE(drawn, nullptr);
  ViewMonster& at = *drawn;
  const struct {
    int32_t facing;
    int32_t x, y;
    bool faced;
  } cases[] = {
      {0, 0x8000, 0x4000, true},   {0, 0x8000, 0xC000, false},   {90, 0x4000, 0x8000, true},
      {90, 0xC000, 0x8000, false}, {180, 0x8000, 0xC000, true},  {180, 0x8000, 0x4000, false},
      {270, 0xC000, 0x8000, true}, {270, 0x4000, 0x8000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.x << "," << c.y);
    s.facing = c.facing;
    at.x = c.x;
    at.z = c.y;
    s.UpdateTargetInfo();
    EXPECT_EQ(s.target1 == person, c.faced);
    if (c.faced) {
      EXPECT_EQ(s.target2, nullptr) << "a townsperson in the own cell has the panels alone";
      EXPECT_EQ(s.targetHostile[0], 0);
      EXPECT_EQ(s.targetName[0], "Villager");
    }
    // Facing east from the rear half, the look reaches the rat two cells ahead.
    if (c.facing == 270 && !c.faced) {
      EXPECT_EQ(s.target1, rat);
    }
  }
}

// Names fitted to the panel's text width: a short one keeps one line, a long one is cut after its
// second; the panels take 70/200 of the view's width at the 16:9 layout and 80/200 at the others.
TEST_F(Combat, TargetNamesFitTwoLinesAndThePanelsFollowTheLayout) {
  SStateGame& s = Start();
  ASSERT_GT(s.targetLayout.textWidth, 0);
  std::string name = "Rat";
  int32_t lines = 0;
  s.FitTargetName(name, lines);
  EXPECT_EQ(name, "Rat");
  EXPECT_EQ(lines, 1);
  std::string longName;
  for (int i = 0; i < 12; ++i) longName += "Grizzled ";
  longName += "Rat";
  name = longName;
  s.FitTargetName(name, lines);
  EXPECT_EQ(lines, 2);
  EXPECT_LT(name.size(), longName.size()) << "cut after the second line";
  EXPECT_EQ(std::count(name.begin(), name.end(), '\r'), 1)
      << "two lines, split by the font's break: " << name;
  EXPECT_EQ(name.rfind("Grizzled", 0), 0u);

  const int32_t code = game().screenLayoutCode;
  for (const int32_t layout : {19, 20, 30}) {
    SCOPED_TRACE(layout);
    game().screenLayoutCode = layout;
    s.LayoutTargetPanels();
    const SStateGame::TargetLayout& l = s.targetLayout;
    EXPECT_EQ(l.panelWidth, s.viewWidth * (layout == 19 ? 70 : 80) / 200);
    EXPECT_EQ(l.panelX[0], s.viewX + 25);
    EXPECT_EQ(l.panelX[1], s.viewX + s.viewWidth - l.panelWidth - 25);
    EXPECT_GT(l.tallHeight, l.shortHeight) << "a two-line name gets a taller panel";
  }
  game().screenLayoutCode = 31;
  EXPECT_FATAL_AT(s.LayoutTargetPanels(), "States/SStateGameTarget", 260);
  game().screenLayoutCode = code;
  s.LayoutTargetPanels();
}

// The panels drawn through a recording display: the selected hostile target's panel with its marker
// and a red bar at its health, the friendly second's with a green bar and no marker; a two-line name
// raises its panel to the tall height.
TEST_F(Combat, ThePanelsDrawTheirBarsOutlinesAndTheMarker) {
  SStateGame& s = Start();
  const int32_t d = FaceAnOpening(s);
  ASSERT_GE(d, 0);
  const int32_t x = s.cellX + SStateGame::kDirectionOffsets[d][0];
  const int32_t y = s.cellY + SStateGame::kDirectionOffsets[d][1];
  ASSERT_NE(Spawn(s, "base_wolf", x, y), nullptr);
  ASSERT_NE(Spawn(s, "base_rat", x, y), nullptr);
  s.UpdateTargetInfo();
  ASSERT_NE(s.target2, nullptr);
  s.targetHostile[0] = 1;
  s.targetHostile[1] = 0;
  s.targetPercent[0] = 50;
  s.targetPercent[1] = 100;
  s.targetLines[1] = 2;
  s.selectedTarget = 0;

  auto recording = std::make_unique<Display>(&game(), &DisplayDriverRecording::Make);
  auto* driver = static_cast<DisplayDriverRecording*>(recording->driver.get());
  driver->CreateDevice(nullptr);
  driver->ClearCalls();
  std::swap(game().display, recording);
  s.DrawTargetPanels();
  std::swap(game().display, recording);

  const SStateGame::TargetLayout& l = s.targetLayout;
  const auto filled = [&](uint32_t colour, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    for (const auto& call : driver->Calls())
      if (call.name == "FillRect" && call.numbers.size() == 5 && uint32_t(call.numbers[0]) == colour &&
          call.numbers[1] == fx && call.numbers[2] == fy && call.numbers[3] == fw && call.numbers[4] == fh)
        return true;
    return false;
  };
  const uint32_t red = 0xFFFF0000, green = 0xFF006500, black = 0xFF000000;
  const int32_t bar = l.panelWidth - 2 * (2 + 3);
  EXPECT_TRUE(filled(red, l.panelX[0] + 5, l.shortY + 5, bar / 2, 10)) << driver->Transcript();
  EXPECT_TRUE(filled(green, l.panelX[1] + 5, l.tallY + 5, bar, 10)) << driver->Transcript();
  // Each panel's outline: its top edge two pixels high, the right one at the tall height.
  EXPECT_TRUE(filled(black, l.panelX[0], l.shortY, l.panelWidth, 2));
  EXPECT_TRUE(filled(black, l.panelX[1], l.tallY, l.panelWidth, 2));
  EXPECT_TRUE(filled(black, l.panelX[1], l.tallY + l.tallHeight - 2, l.panelWidth, 2));
  // The marker: one picture at the left panel's marker place, none on the friendly right.
  int markers = 0;
  for (const auto& call : driver->Calls())
    if (call.name.rfind("DrawQuad", 0) == 0 && call.numbers.size() >= 2 &&
        call.numbers[0] == l.panelX[0] + 9 && call.numbers[1] == l.shortY + l.markerY)
      ++markers;
  EXPECT_EQ(markers, 1) << driver->Transcript();
}

// A bow or a crossbow without the right ammunition: the message, and the attack ends before any
// swing or launch; an emptied stack is thrown away first and counts as none.
TEST_F(Combat, TheAmmunitionMessagesEndTheAttack) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  SItemType launcher, shot;
  launcher.itemClass = shot.itemClass = SItemType::kClassWeapon;
  launcher.className = "bres_shortbow";
  shot.className = "bres_quiver";
  SItemEntry* weapon = player.AddItems(&launcher, 1);
  ASSERT_NE(weapon, nullptr);
  SItemEntry* const worn = player.equipment[SPlayer::kMainHandSlot];
  player.equipment[SPlayer::kMainHandSlot] = weapon;
  const struct {
    const char* what;
    uint8_t launcher, shot;
    int32_t count;  // -1: no stack in the quiver
    const char* message;
  } cases[] = {
      {"a bow, no quiver", 9, 11, -1, "You need to select a quiver."},
      {"a crossbow, no quiver", 12, 13, -1, "You need to select a bolt quiver."},
      {"a bow with bolts", 9, 13, 5, "You need to select arrows for the bow."},
      {"a crossbow with arrows", 12, 11, 5, "You need to select bolts for the crossbow."},
      {"a bow with an empty quiver", 9, 11, 0, "You need to select a quiver."},
      {"a crossbow with an empty quiver", 12, 13, 0, "You need to select a bolt quiver."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    launcher.subclass = c.launcher;
    shot.subclass = c.shot;
    player.equipment[SPlayer::kQuiverSlot] = nullptr;
    if (c.count >= 0) {
      SItemEntry* stack = player.AddItems(&shot, 1);
      ASSERT_NE(stack, nullptr);
      stack->value = uint16_t(c.count);
      player.equipment[SPlayer::kQuiverSlot] = stack;
    }
    s.events.clear();
    s.fpsActions.clear();
    s.SyncFpsCount();
    s.StartAttack();
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].text, c.message);
    EXPECT_TRUE(s.fpsActions.empty()) << "no swing, no launch";
    if (c.count == 0) {
      EXPECT_EQ(player.equipment[SPlayer::kQuiverSlot], nullptr) << "the empty stack is gone";
    }
    if (SItemEntry* left = player.equipment[SPlayer::kQuiverSlot]) {
      player.equipment[SPlayer::kQuiverSlot] = nullptr;
      player.RemoveEntry(left).reset();
    }
  }
  player.equipment[SPlayer::kMainHandSlot] = worn;
  player.RemoveEntry(weapon).reset();
  s.events.clear();
}

}  // namespace
