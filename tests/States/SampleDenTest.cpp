// The sample world's first dungeon level as a person plays it: the den's door and its wolf, the
// teleport pair; and the village's prison and its town portal spot.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameEvent.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMonster.h"
#include "Objects/SItemList.h"
#include "Script/SScriptValue.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class SampleDen : public OrvaneTest::SampleGameTest {
 protected:
  // Frames of 10 ms while the state is busy, at most `limit` ms.
  void Settle(SStateGame& s, uint32_t limit = 3000) {
    for (uint32_t t = 0; t < limit && s.IsBusy(); t += 10) Frame(10);
  }
  void Press(SStateGame& s, int32_t key) {
    Settle(s);
    s.OnKeyDown(key);
    s.OnKeyUp(key);
  }
  std::string PictureName(uint16_t image) {
    const SMediaStore& store = game().mediaStore;
    const SMediaObject* picture = image != 0 && image < store.images.size() ? store.images[image] : nullptr;
    return picture != nullptr && picture->name != nullptr ? picture->name : "";
  }
  const ViewCell& CellView(SStateGame& s, int32_t x, int32_t y) {
    return s.viewCells[size_t(y) * size_t(s.windowSize) + size_t(x)];
  }
  // The pictures of the items the view draws lying in a cell.
  std::vector<std::string> ItemsDrawn(SStateGame& s, int32_t x, int32_t y) {
    std::vector<std::string> names;
    const uint16_t number = CellView(s, x, y).pile;
    if (number == 0) return names;
    for (uint16_t image : s.pilePictures[number].image)
      if (image != 0) names.push_back(PictureName(image));
    return names;
  }
  // The use key on the container ahead, every item taken, the inventory closed.
  void TakeEverything(SStateGame& s) {
    Press(s, kKeyUse);
    ASSERT_TRUE(driver->RunFrames(2));
    TakeAll();
    Frame(10);
  }
};

// The den's chest stands against the wall ahead: its picture is drawn on the wall's face, and what it
// holds lies in no cell, before it is opened or after.
TEST_F(SampleDen, TheDenChestStandsAgainstTheWallAndKeepsItsItemsOffTheFloor) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  GoTo("base_d1", 18, 1, 1);
  Frame(10);
  const auto chestDrawn = [&] {
    const ViewCell& here = CellView(s, 18, 1);
    return here.side != 0 ? PictureName(s.sidePool.records[here.side].image[3]) : "";
  };
  EXPECT_EQ(chestDrawn(), "bres_chest01") << "on the west side of the player's cell";
  EXPECT_TRUE(ItemsDrawn(s, 17, 1).empty());
  EXPECT_TRUE(ItemsDrawn(s, 18, 1).empty());
  const int32_t carried = game().player.inventory.Count();
  TakeEverything(s);
  EXPECT_EQ(game().player.inventory.Count(), carried + 4) << "two potions, the sword and the letter";
  EXPECT_EQ(chestDrawn(), "bres_chest01");
  EXPECT_TRUE(ItemsDrawn(s, 17, 1).empty());
  EXPECT_TRUE(ItemsDrawn(s, 18, 1).empty());
}

// A container standing in the middle of a cell whose items lie there too: taking them through the
// inventory it opened draws the cell anew once the inventory closes, not when it opens.
TEST_F(SampleDen, AContainerInItsOwnCellIsDrawnAnewWhenItsItemsAreTaken) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  GoTo("base_d1", 3, 5, 0);
  SMapEntry* chest = s.map->FindEntryByName("base_d1_chest");
  ASSERT_NE(chest, nullptr);
  SItemList* pile = s.map->FindItemPileById(chest->pileId);
  ASSERT_NE(pile, nullptr);
  SMapCell* cell = s.GetCell(3, 4);
  ASSERT_NE(cell, nullptr);
  cell->section3Object = game().mapObjects.IndexOf(game().mapObjects.Find("bres_chest"));
  cell->section3Entry = chest->id;
  ASSERT_TRUE(s.PlaceItemListAt(*s.map, *pile, 3, 4));
  s.InvalidateView();
  Frame(10);
  ASSERT_FALSE(ItemsDrawn(s, 3, 4).empty()) << "the chest's items in its cell";
  TakeEverything(s);
  EXPECT_TRUE(ItemsDrawn(s, 3, 4).empty());
}

// Before the door, facing it: the use key opens it, the wolf comes through, and blows are traded
// until it falls.
TEST_F(SampleDen, TheUseKeyOpensTheDenDoorAndTheWolfFights) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 19, 6, 0);
  SMapEntry* door = s.map->FindEntryByName("base_d1_dendoor");
  ASSERT_NE(door, nullptr);
  ASSERT_NE(s.map->FindMonsterById(2), nullptr) << "the wolf in its den";
  const int32_t health = game().player.health;
  Press(s, kKeyUse);
  Frame(10);
  EXPECT_NE(door->flags & 0x20, 0) << "the door opens";
  int swings = 0;
  for (; swings < 40 && s.map->FindMonsterById(2) != nullptr && game().player.health > 0; ++swings) {
    Press(s, 8);
    for (int i = 0; i < 60; ++i) Frame(10);
  }
  EXPECT_EQ(s.map->FindMonsterById(2), nullptr) << "the wolf falls";
  EXPECT_GT(game().player.health, 0);
  EXPECT_LT(game().player.health, health) << "and bites back";
}

// Walked up from the stairs, the wolf behind the door is still on its way: the state is busy, and a use
// key then is not kept (only movement and attack keys are); the next one, once idle, opens the door.
TEST_F(SampleDen, AUseKeyWhileTheWolfProwlsIsDroppedAndTheNextOpens) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 19, 8, 0);
  SMapEntry* door = s.map->FindEntryByName("base_d1_dendoor");
  ASSERT_NE(door, nullptr);
  for (int step = 0; step < 2; ++step) {
    Press(s, kKeyForward);
    for (int t = 0; t < 1000 && s.stepping; t += 10) Frame(10);
  }
  ASSERT_EQ(s.GetMapY(), 6);
  ASSERT_TRUE(s.IsBusy()) << "the wolf still acts within six cells";
  s.OnKeyDown(kKeyUse);
  s.OnKeyUp(kKeyUse);
  Settle(s);
  EXPECT_EQ(door->flags & 0x20, 0) << "the key pressed while busy is dropped";
  Press(s, kKeyUse);
  Frame(10);
  EXPECT_NE(door->flags & 0x20, 0) << "the door opens";
}

// Each teleport sends to the other, and the arrival turns the player as its cell says.
TEST_F(SampleDen, TheTeleportsLeadToEachOtherAndTurnThePlayer) {
  SStateGame& s = StartExploring();
  struct Case {
    int32_t fromX, fromY, facing;     // one cell before the teleport, facing it
    int32_t toX, toY, arrivalFacing;  // the other teleport's cell and direction
  } cases[] = {{21, 1, 3, 6, 5, 0}, {6, 4, 2, 22, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromX);
    GoTo("base_d1", c.fromX, c.fromY, c.facing);
    Settle(s);
    Press(s, 1);
    Settle(s);
    EXPECT_EQ(s.GetMapX(), c.toX);
    EXPECT_EQ(s.GetMapY(), c.toY);
    EXPECT_EQ(s.facing / 90, c.arrivalFacing);
  }
}

// The plaque's step-on program runs in the game's context, so its message reaches the screen.
TEST_F(SampleDen, ThePlaqueSpeaksWhenSteppedOn) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 5, 2, 0);  // south of the plaque, facing it
  Settle(s);
  s.events.clear();
  Press(s, 1);
  std::string shown;
  for (int i = 0; i < 60 && shown.find("watch-wolf") == std::string::npos; ++i) {
    Frame(100);  // the box reveals a line every 100 ms
    shown.clear();
    for (const auto& line : s.messageText.visibleLines) shown += line.text + " ";
    for (const auto& line : s.messageText.pendingLines) shown += line.text + " ";
  }
  EXPECT_EQ(s.GetMapY(), 1);
  EXPECT_NE(shown.find("The plaque reads: Here the village kept its watch-wolf."), std::string::npos)
      << shown;
}

// The village sends its prisoners to the cell under the stocks; ten minutes there free them by
// the stocks.
TEST_F(SampleDen, TheVillagePrisonTakesAndReleases) {
  SStateGame& s = StartExploring();
  ASSERT_EQ(s.map->name, "base_s0804");
  s.SendToJail("");
  EXPECT_EQ(s.jailFlag, 1);
  Settle(s);
  EXPECT_EQ(s.map->name, "base_s0804_jail");
  EXPECT_EQ(s.GetMapX(), 2);
  EXPECT_EQ(s.GetMapY(), 2);
  for (int minute = 0; minute < 10; ++minute) s.AdvanceMinute();
  Settle(s);
  EXPECT_EQ(s.jailFlag, 0);
  EXPECT_EQ(s.map->name, "base_s0804");
  EXPECT_EQ(s.GetMapX(), 5);
  EXPECT_EQ(s.GetMapY(), 10);
}

// The square is the town a town portal reaches: cast in the fields east of it, the spell takes the
// player to the square's portal spot; cast in the square itself, it finds no other town.
TEST_F(SampleDen, ATownPortalFromTheFieldsLeadsToTheSquare) {
  SStateGame& s = StartExploring();
  GoTo("base_s0904", 10, 10, 0);
  Settle(s);
  s.QueueSpellEvent(16, 10);
  ASSERT_EQ(s.events.size(), 1u);
  s.ProcessEvent(false);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kTravel);
  EXPECT_EQ(s.events[0].target, "base_s0804townportal");
  Settle(s);
  EXPECT_EQ(s.map->name, "base_s0804");
  EXPECT_EQ(s.GetMapX(), 10);
  EXPECT_EQ(s.GetMapY(), 12);

  s.QueueSpellEvent(16, 10);
  s.ProcessEvent(false);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kMessage)
      << "the own tile is never searched: " << s.events[0].target;
}

// Facing a villager in the square, then moved to the level below: the panels name nothing of the
// village any more.
TEST_F(SampleDen, AMoveToAnotherLevelClearsTheTargetPanels) {
  SStateGame& s = StartExploring();
  SMonster* villager = nullptr;
  for (const auto& m : s.map->monsters)
    if (m->id == 42) villager = m.get();
  ASSERT_NE(villager, nullptr);
  s.target1 = villager;
  GoTo("base_d1", 19, 8, 0);
  EXPECT_EQ(s.target1, nullptr);
  EXPECT_EQ(s.target2, nullptr);
}

// A script hides the rat and shows it again: it comes back in a view record of its own, the next of
// the state's numbering, not one the wolf already holds.
TEST_F(SampleDen, AMonsterShownAgainTakesAViewRecordOfItsOwn) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 12, 6, 1);
  SMonster* rat = s.map->FindMonsterById(1);
  SMonster* wolf = s.map->FindMonsterById(2);
  ASSERT_NE(rat, nullptr);
  ASSERT_NE(wolf, nullptr);
  ASSERT_NE(wolf->displaySlot, 0);
  SEngineManager& engine = *game().engineManager;
  SScriptValue first, second, third;
  std::optional<SScriptValue> result;
  SMapCell* cell = s.GetCell(rat->x + s.map->windowOffsetX, rat->y + s.map->windowOffsetY);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->occupantSlots, 0);
  EXPECT_EQ(engine.CallFunction("base_d1_rat", 111, first, second, third, result), 0);  // sethidden
  EXPECT_EQ(cell->occupantSlots, 0) << "the rat leaves its cell";
  const uint16_t next = s.monsterViewCounter;
  EXPECT_EQ(engine.CallFunction("base_d1_rat", 110, first, second, third, result), 0);  // setvisible
  EXPECT_EQ(rat->displaySlot, next);
  EXPECT_NE(rat->displaySlot, wolf->displaySlot);
  EXPECT_EQ(s.monsterViewCounter, next + 1);
  EXPECT_NE(cell->occupantSlots, 0) << "and stands in it again";
}

}  // namespace
