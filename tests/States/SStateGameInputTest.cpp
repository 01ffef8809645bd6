// The player's keys, side-panel buttons and pointer reaching the exploration state's actions in the
// sample game, and the inventory's way back into play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Controls/GameKey.h"
#include "Controls/SState.h"
#include "Core/Preferences.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/SampleGameTest.h"

namespace {

// In the first level's room: the chest stands against the west wall, on the face of (0, 4) that the
// cell east of it looks at.
constexpr const char* kLevel = "base_d1";
constexpr int32_t kBeforeChestX = 1, kBeforeChestY = 4, kBeforeChestFacing = 1;
constexpr int32_t kBareX = 5, kBareY = 2;

class ExplorationInput : public OrvaneTest::SampleGameTest {
 protected:
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    // The state current as after character creation, so that keys and state codes go where play does.
    game().currentState = &s;
    GoTo(kLevel, kBareX, kBareY, 0);
    Frame(10);
    Settle(s);
    return s;
  }
  // Frames until the state takes input again: the step has ended and the creatures near have had
  // their turn.
  void Settle(SStateGame& s) {
    for (int i = 0; i < 1000 && (s.IsBusy() || s.pressedArrow != 0); ++i) Frame(10);
    ASSERT_FALSE(s.IsBusy());
  }
  SState* Current() { return game().currentState; }
  bool Exploring() { return Current() == static_cast<SState*>(game().stateGame.get()); }
  bool InInventory() { return Current() == static_cast<SState*>(game().stateInventory.get()); }
  // The state code a handler returned, carried out as the main window does.
  int32_t Apply(int32_t code) {
    if (code != 0) game().SwitchState(code);
    return code;
  }
  // A key pressed and released on whichever state is current.
  int32_t Press(int32_t key) {
    const int32_t code = Apply(Current()->OnKeyDown(key));
    Apply(Current()->OnKeyUp(key));
    return code;
  }
  SItemList* PileUnderPlayer(SStateGame& s) {
    SMapCell* cell = s.GetCell(s.cellX, s.cellY);
    return cell != nullptr ? s.FindItemList(s.cellX, s.cellY, uint8_t(cell->pileSlot)) : nullptr;
  }
  // A window point on the view picture, at a share of its width and height (per mille).
  void ViewPoint(const SStateGame& s, int32_t xShare, int32_t yShare, int32_t& x, int32_t& y) {
    x = s.dungeonView.viewX + s.dungeonView.viewWidth * xShare / 1000;
    y = s.dungeonView.viewY + s.dungeonView.viewHeight * yShare / 1000;
  }
};

TEST_F(ExplorationInput, TheTabKeysOpenTheirPageAndTheSameKeyClosesIt) {
  SStateGame& s = Start();
  for (int32_t key : {kKeyInventory, kKeyCharacter, kKeyQuests, kKeySpells}) {
    EXPECT_EQ(Press(key), 4) << key;
    ASSERT_TRUE(InInventory()) << key;
    EXPECT_EQ(s.inventoryPage, key - kKeyInventory);
    EXPECT_EQ(game().stateInventory->mode, key - kKeyInventory);
    EXPECT_FALSE(game().stateInventory->containerView) << "the player's own items";
    EXPECT_EQ(Press(key), SGameContext::kStateBack) << key;
    EXPECT_TRUE(Exploring()) << key;
    EXPECT_EQ(PileUnderPlayer(s), nullptr) << key << ": the empty floor pile of the visit is gone";
  }
  // The right button opens the page shown last.
  s.inventoryPage = 2;
  EXPECT_EQ(Apply(s.OnRightDown(100, 100)), 4);
  ASSERT_TRUE(InInventory());
  EXPECT_EQ(game().stateInventory->mode, 2);
  Apply(Current()->OnRightDown(100, 100));
  EXPECT_TRUE(Exploring());
}

TEST_F(ExplorationInput, WhatIsLeftOnTheVisitsPileStays) {
  SStateGame& s = Start();
  ASSERT_EQ(PileUnderPlayer(s), nullptr) << "a bare cell";
  const int32_t piles = int32_t(s.map->itemPiles.size());
  ASSERT_EQ(Press(kKeyInventory), 4);
  SItemList* pile = game().stateInventory->containerItems;
  ASSERT_NE(pile, nullptr) << "a floor pile made for the visit";
  EXPECT_EQ(int32_t(s.map->itemPiles.size()), piles + 1);
  // Something put down in the visit keeps the pile.
  SPlayer& player = game().player;
  ASSERT_GT(player.inventory.Count(), 0) << "the new character carries something";
  pile->AddEntry(player.inventory.DetachEntry(player.inventory.GetEntry(0)));
  Press(kKeyInventory);
  ASSERT_TRUE(Exploring());
  EXPECT_EQ(PileUnderPlayer(s), pile);
  EXPECT_EQ(int32_t(s.map->itemPiles.size()), piles + 1);
}

TEST_F(ExplorationInput, KeysWaitForTheStepAndThenReachTheirActions) {
  SStateGame& s = Start();
  // While a step runs nothing opens.
  s.TryStep(2, 0);
  ASSERT_TRUE(s.stepping);
  EXPECT_EQ(s.OnKeyDown(kKeyInventory), 0);
  EXPECT_EQ(s.OnKeyDown(kKeyCast), 0);
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_TRUE(Exploring());
  Settle(s);

  struct Case {
    int32_t key;
    std::function<bool()> opened;
    int32_t closeKey;
  };
  const Case cases[] = {
      {kKeyCast, [&] { return s.activeDialog == &s.spellbookDialog && s.playMode == 6; }, kKeyCancel},
      {kKeyMap, [&] { return s.activeDialog == &s.gameMapDialog && s.playMode == 7; }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Press(c.key), 0) << c.key;
    EXPECT_TRUE(c.opened()) << c.key;
    if (c.closeKey != 0) {
      EXPECT_EQ(Press(c.closeKey), 0) << c.key;
    } else {
      s.OnCommand(48);
    }
    EXPECT_EQ(s.activeDialog, nullptr) << c.key;
    EXPECT_EQ(s.playMode, 1) << c.key;
  }

  // The weapon sets swap both ways.
  SPlayer& player = game().player;
  const uint8_t set = player.activeWeaponSet;
  Press(kKeySwitchWeapons);
  EXPECT_NE(player.activeWeaponSet, set);
  Press(kKeySwitchWeapons);
  EXPECT_EQ(player.activeWeaponSet, set);

  // Drinking opens the list when there is a potion, else says why not.
  s.events.clear();
  Press(kKeyDrink);
  EXPECT_TRUE(s.activeDialog == &s.potionDialog || !s.events.empty());
  s.OnCommand(225);
  s.events.clear();

  // The cancel key is the menu button's: the main menu over the suspended game.
  EXPECT_EQ(s.OnKeyDown(kKeyCancel), 9);
  EXPECT_EQ(s.suspended, 1);
  s.suspended = 0;
}

TEST_F(ExplorationInput, QuickLoadAnswersOnlyWithAQuickSave) {
  SStateGame& s = Start();
  game().fileStore->DeleteFile(SSaveManager::kQuickSaveName);
  EXPECT_EQ(Press(kKeyQuickLoad), 0) << "nothing saved yet";
  const int32_t x = s.cellX, y = s.cellY;
  const uint32_t minutes = s.gameMinutes;
  EXPECT_EQ(Press(kKeyQuickSave), 0);
  s.TryStep(2, 0);
  Settle(s);
  ASSERT_EQ(s.cellY, y + 1);
  EXPECT_EQ(Press(kKeyQuickLoad), 1);
  EXPECT_TRUE(Exploring());
  EXPECT_EQ(s.cellX, x);
  EXPECT_EQ(s.cellY, y);
  EXPECT_EQ(s.gameMinutes, minutes);
}

TEST_F(ExplorationInput, SidePanelCommandsReachTheirActions) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  struct Case {
    int32_t command;
    int32_t code;
    std::function<bool()> done;
  };
  const uint8_t set = player.activeWeaponSet;
  const Case cases[] = {
      {543, 0, [&] { return s.activeDialog == &s.spellbookDialog; }},
      {219, 0, [&] { return s.activeDialog == nullptr && s.playMode == 1; }},
      {884, 0, [&] { return player.activeWeaponSet != set; }},
      {885, 0, [&] { return player.activeWeaponSet == set; }},
      {547, 0, [&] { return !s.events.empty(); }},  // the camp question or the reason there is none
      {12345, 0, [&] { return s.activeDialog == nullptr; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.OnCommand(c.command), c.code) << c.command;
    EXPECT_TRUE(c.done()) << c.command;
  }
  s.events.clear();
  // The portrait and both gauges open the inventory.
  for (int32_t command : {36, 544, 545}) {
    EXPECT_EQ(Apply(s.OnCommand(command)), 4) << command;
    ASSERT_TRUE(InInventory()) << command;
    Apply(Current()->OnCommand(330));
    ASSERT_TRUE(Exploring()) << command;
  }
  EXPECT_EQ(s.OnCommand(758), 9);
  s.suspended = 0;
}

TEST_F(ExplorationInput, TheArrowsAndTheAttackButtonActOnPress) {
  SStateGame& s = Start();
  const int32_t y = s.cellY;
  const SButtonCtrl& back = s.buttons[SStateGame::kBack];
  const int32_t bx = back.x + back.width / 2, by = back.y + back.height / 2;
  EXPECT_EQ(s.OnPointerDown(bx, by), 0);
  EXPECT_TRUE(s.stepping) << "the back arrow steps";
  // A press during the step is queued only with input queuing on.
  s.OnPointerUp(bx, by);
  game().preferences.inputQueuingIsEnabled = true;
  s.OnPointerDown(bx, by);
  EXPECT_EQ(s.pressedArrow, kKeyBack);
  s.OnPointerUp(bx, by);
  Settle(s);
  EXPECT_EQ(s.cellY, y + 2) << "the queued press stepped once more";

  // Without a map nothing takes the pointer.
  SDungeonMap* map = s.map;
  s.map = nullptr;
  EXPECT_EQ(s.OnPointerDown(bx, by), 0);
  EXPECT_FALSE(s.stepping);
  s.map = map;
}

TEST_F(ExplorationInput, AClickLowInTheViewOpensThePileUnderThePlayerElseUsesWhatIsAhead) {
  SStateGame& s = Start();
  GoTo(kLevel, kBeforeChestX, kBeforeChestY, kBeforeChestFacing);
  Settle(s);
  int32_t x = 0, y = 0;
  // Low in the view without a pile: the chest ahead opens.
  ViewPoint(s, 300, 900, x, y);
  Apply(s.OnPointerDown(x, y));
  ASSERT_TRUE(InInventory()) << "the chest opened";
  EXPECT_TRUE(game().stateInventory->containerView);
  EXPECT_NE(game().stateInventory->containerObject, nullptr);
  Apply(Current()->OnCommand(330));
  ASSERT_TRUE(Exploring());

  // A pile under the player comes first.
  SItemList* pile = s.CreateItemPileAt(s.cellX, s.cellY);
  ASSERT_NE(pile, nullptr);
  SPlayer& player = game().player;
  ASSERT_GT(player.inventory.Count(), 0);
  pile->AddEntry(player.inventory.DetachEntry(player.inventory.GetEntry(0)));
  Apply(s.OnPointerDown(x, y));
  ASSERT_TRUE(InInventory());
  EXPECT_EQ(game().stateInventory->containerItems, pile);
  EXPECT_EQ(game().stateInventory->containerObject, nullptr);
  Apply(Current()->OnCommand(330));
  ASSERT_TRUE(Exploring());

  // Above the line the pile is left alone and the chest ahead opens.
  ViewPoint(s, 300, 500, x, y);
  Apply(s.OnPointerDown(x, y));
  ASSERT_TRUE(InInventory());
  EXPECT_NE(game().stateInventory->containerObject, nullptr);
  Apply(Current()->OnCommand(330));
}

TEST_F(ExplorationInput, ClosingAChestFiresItsItemChangeEvent) {
  SStateGame& s = Start();
  GoTo(kLevel, kBeforeChestX, kBeforeChestY, kBeforeChestFacing);
  Settle(s);
  SMapCell* cell = s.GetCell(s.cellX - 1, s.cellY);
  ASSERT_NE(cell, nullptr);
  SMapObject* chest = cell->GetSideObject(1);
  ASSERT_NE(chest, nullptr) << "the chest ahead";
  // The item-change event reaches an object that listens for it.
  const uint32_t mask = chest->eventMask;
  chest->eventMask = mask | 4;
  Press(kKeyUse);
  ASSERT_TRUE(InInventory());
  SEngineManager& engine = *game().engineManager;
  EXPECT_EQ(engine.eventCode, 32) << "the use opened it";
  Press(kKeyCancel);
  EXPECT_TRUE(Exploring());
  EXPECT_EQ(engine.eventCode, 4);
  EXPECT_EQ(engine.contextCell, cell);
  chest->eventMask = mask;

  // The player's own items on a bare floor fire nothing.
  GoTo(kLevel, kBareX, kBareY, 0);
  Settle(s);
  engine.eventCode = 0;
  Press(kKeyInventory);
  Press(kKeyInventory);
  EXPECT_TRUE(Exploring());
  EXPECT_EQ(engine.eventCode, 0);
}

}  // namespace
