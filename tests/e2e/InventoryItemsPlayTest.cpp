#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Display/View/SDungeonView.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "PlayStates.h"
#include "States/SFpsAction.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

// The items page played through the window's input: the floor pile opened from the view, its gold
// taken by a second click, the sword taken off and worn again, a filter, the dungeon chest.
class InventoryItemsPlayTest : public SampleGameTest {
 protected:
  // Plays script lines ("@STATES@" names the state file of the size); the state lines written so far.
  std::vector<std::string> Play(std::string text) {
    for (size_t at; (at = text.find("@STATES@")) != std::string::npos;) text.replace(at, 8, out / states);
    OrvaneTools::PlayScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, "inventory items", &error)) << error;
    EXPECT_TRUE(driver->Run(script, &error)) << error;
    std::vector<std::string> lines;
    std::istringstream in(out.ReadFile(states));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Centre(const SCtrl& control) {
    return std::to_string(control.x + control.width / 2) + " " +
           std::to_string(control.y + control.height / 2);
  }
  static std::string TwoClicks(const SItemGridCtrl& grid, int32_t index) {
    return OrvaneTest::DoubleClickAt(OrvaneTest::GridCellCentre(grid, index));
  }
  SItemList* PutPile(SStateGame& s, std::initializer_list<std::pair<const char*, uint16_t>> items) {
    SItemList* pile = s.CreateItemPileAt(s.cellX, s.cellY);
    EXPECT_NE(pile, nullptr);
    if (pile == nullptr) return nullptr;
    for (const auto& [name, value] : items) {
      const SItemType* type = game().itemTypes.FindType(name);
      EXPECT_NE(type, nullptr) << name;
      if (type == nullptr) continue;
      auto entry = std::make_unique<SItemEntry>();
      entry->type = type;
      entry->value = value;
      pile->AddEntry(std::move(entry));
    }
    s.viewRefreshRequest = true;
    return pile;
  }
  SStateInventory& Inventory() { return *game().stateInventory; }
  void PlayInTheDungeon(SStateGame& s, const std::string& suffix);

  TempDir out{"orvane-items-"};
  std::string states;
};

TEST_F(InventoryItemsPlayTest, TheFloorPileTheSwordAFilterAndTheChest) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } sizes[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.suffix);
    states = std::string("states_") + size.suffix + ".jsonl";
    SStateGame& s = StartExploring(size.width, size.height);
    game().currentState = &s;
    // A purse on the start cell, put there by the test: a pile in the sample map would draw its loot
    // from the world's random numbers and move every later draw of the other runs.
    PutPile(s, {{"base_money_100", 1}});
    const uint32_t goldBefore = game().player.gold;
    const size_t pilesBefore = s.map->itemPiles.size();

    // I opens the items page on the player's own things.
    std::vector<std::string> lines = Play("wait 3\nstate @STATES@\nkey I\nwait 5\nstate @STATES@\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(StateField(lines[1], "code"), 4);
    EXPECT_FALSE(Inventory().containerView);
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("inventory_items_own_") + size.suffix));

    // A click low in the view opens the pile under the player in the container view; two clicks on its
    // cell 60 ms apart take the purse.
    const SDungeonView& view = s.dungeonView;
    const std::string low = std::to_string(view.viewX + view.viewWidth / 2) + " " +
                            std::to_string(view.viewY + view.viewHeight * 9 / 10);
    lines = Play("key I\nwait 3\nclick " + low + "\nwait 5\nstate @STATES@\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(StateField(lines[2], "code"), 4);
    ASSERT_TRUE(Inventory().containerView);
    ASSERT_EQ(Inventory().itemGrid.Count(), 1);
    lines = Play(TwoClicks(Inventory().itemGrid, 0) + "state @STATES@\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(StateField(lines[3], "gold"), long(goldBefore) + 100) << lines[3];
    EXPECT_EQ(Inventory().itemGrid.Count(), 0);
    EXPECT_TRUE(
        MatchesGoldenFrame(driver->Capture(), std::string("inventory_items_pile_taken_") + size.suffix));

    // The right button closes; the emptied pile stays as the map had it (it was not made for the visit).
    lines = Play("rclick 600 500\nwait 3\nstate @STATES@\n");
    EXPECT_EQ(StateField(lines.back(), "code"), 1);
    EXPECT_EQ(s.map->itemPiles.size(), pilesBefore);

    // The own view: the sword in cell 0 is taken off by two clicks and worn again by two more.
    SPlayer& player = game().player;
    const SItemEntry* sword = player.equipment[SPlayer::kMainHandSlot];
    ASSERT_NE(sword, nullptr);
    Play("key I\nwait 3\n");
    ASSERT_EQ(Inventory().itemGrid.entries[0]->item, sword);
    Play(TwoClicks(Inventory().itemGrid, 0));
    EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], nullptr);
    Play(TwoClicks(Inventory().itemGrid, Inventory().itemGrid.selection));
    EXPECT_EQ(player.equipment[SPlayer::kMainHandSlot], sword);
    // The weapons filter leaves the weapons alone in the grid.
    Play("click " + Centre(Inventory().filterButtons[1]) + "\nwait 3\n");
    EXPECT_EQ(Inventory().itemFilter, 1);
    for (const auto& cell : Inventory().itemGrid.entries) EXPECT_EQ(cell->itemClass, 1);
    // I closes; an empty cell gets a pile for the visit that goes again when nothing was put on it.
    Play("key I\nwait 3\n");
    EXPECT_EQ(s.map->itemPiles.size(), pilesBefore);
    GoTo("base_s0804", 16, 12, 0);
    const size_t emptyBefore = s.map->itemPiles.size();
    Play("key I\nwait 3\n");
    EXPECT_EQ(s.map->itemPiles.size(), emptyBefore + 1);
    Play("key I\nwait 3\n");
    EXPECT_EQ(s.map->itemPiles.size(), emptyBefore);
    // Two clicks on the race's book open the reader with its title and text; the close button's key
    // returns to the page.
    Play("key I\nwait 3\n");
    int32_t book = -1;
    for (int32_t i = 0; i < Inventory().itemGrid.Count(); ++i)
      if (Inventory().itemGrid.entries[size_t(i)]->itemClass == 5) book = i;
    ASSERT_GE(book, 0);
    Play(TwoClicks(Inventory().itemGrid, book));
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeReading);
    EXPECT_EQ(Inventory().itemReadDialog.title.rfind("Lore of the ", 0), 0u)
        << Inventory().itemReadDialog.title;
    EXPECT_NE(Inventory().itemReadDialog.body.find("The "), std::string::npos);
    Play("key Return\nwait 3\n");
    EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);
    Play("key I\nwait 3\n");
  }
}

// In the dungeon: the chest opens in the container view; a bow and arrows put on the floor by the test
// are picked up and worn, and an arrow is shot at the rat down the corridor.
TEST_F(InventoryItemsPlayTest, TheChestThenABowAndArrowsFromTheFloorAndAShot) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } sizes[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.suffix);
    states = std::string("states_dungeon_") + size.suffix + ".jsonl";
    SStateGame& s = StartExploring(size.width, size.height);
    game().currentState = &s;
    PlayInTheDungeon(s, size.suffix);
  }
}

void InventoryItemsPlayTest::PlayInTheDungeon(SStateGame& s, const std::string& suffix) {
  GoTo("base_d1", 1, 4, 1);
  std::vector<std::string> lines = Play("wait 3\nkey Return\nwait 5\nstate @STATES@\n");
  EXPECT_EQ(StateField(lines.back(), "code"), 4);
  EXPECT_TRUE(Inventory().containerView);
  EXPECT_NE(Inventory().containerObject, nullptr);
  EXPECT_GT(Inventory().itemGrid.Count(), 0);
  lines = Play("rclick 600 500\nwait 3\nstate @STATES@\n");
  EXPECT_EQ(StateField(lines.back(), "code"), 1);

  GoTo("base_d1", 13, 6, 1);
  PutPile(s, {{"base_shortbow", 1000}, {"base_arrows", 20}});
  const SDungeonView& view = s.dungeonView;
  const std::string low = std::to_string(view.viewX + view.viewWidth / 2) + " " +
                          std::to_string(view.viewY + view.viewHeight * 9 / 10);
  Play("click " + low + "\nwait 5\n");
  ASSERT_TRUE(Inventory().containerView);
  ASSERT_EQ(Inventory().itemGrid.Count(), 2);
  Play(TwoClicks(Inventory().itemGrid, 0));
  Play(TwoClicks(Inventory().itemGrid, 0));
  EXPECT_EQ(Inventory().itemGrid.Count(), 0);
  // The own view: the bow, then the arrows, each worn by two clicks.
  Play("click " + Centre(Inventory().ownItemsTab) + "\nwait 3\n");
  SPlayer& player = game().player;
  for (const char* name : {"base_shortbow", "base_arrows"}) {
    int32_t index = -1;
    for (int32_t i = 0; i < Inventory().itemGrid.Count(); ++i)
      if (Inventory().itemGrid.entries[size_t(i)]->type == game().itemTypes.FindType(name)) index = i;
    ASSERT_GE(index, 0) << name;
    Play(TwoClicks(Inventory().itemGrid, index));
  }
  const SItemEntry* bow = player.equipment[SPlayer::kMainHandSlot];
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->type, game().itemTypes.FindType("base_shortbow"));
  lines = Play("key I\nwait 3\nstate @STATES@\n");
  EXPECT_EQ(StateField(lines.back(), "code"), 1);
  EXPECT_EQ(player.equipment[SPlayer::kQuiverSlot] != nullptr ? player.equipment[SPlayer::kQuiverSlot]->type
                                                              : nullptr,
            game().itemTypes.FindType("base_arrows"));

  // The rat in sight is a threat: the race's book cannot be read here.
  Play("key I\nwait 3\n");
  ASSERT_NE(s.threatCounter, 0);
  int32_t book = -1;
  for (int32_t i = 0; i < Inventory().itemGrid.Count(); ++i)
    if (Inventory().itemGrid.entries[size_t(i)]->itemClass == 5) book = i;
  ASSERT_GE(book, 0);
  Play(TwoClicks(Inventory().itemGrid, book));
  EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);
  ASSERT_FALSE(Inventory().itemDescription.pages.empty());
  EXPECT_EQ(Inventory().itemDescription.pages[0].rfind("Lecture impossible", 0), 0u);
  Play("key I\nwait 3\n");
  ASSERT_EQ(game().currentState, &s);

  // The attack key looses an arrow from the quiver; it flies down the corridor towards the rat.
  const SItemEntry* quiver = player.equipment[SPlayer::kQuiverSlot];
  ASSERT_NE(quiver, nullptr);
  const uint16_t arrows = quiver->value;
  Play("key Left Shift\n");
  const SFpsAction* arrow = nullptr;
  for (int frame = 0; frame < 20 && arrow == nullptr; ++frame) {
    ASSERT_TRUE(driver->RunFramesUnseen(1));
    for (const auto& action : s.fpsActions)
      if (action->kind == 2 && action->byPlayer != 0 && action->cellX != s.cellX) arrow = action.get();
  }
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->offAnimation, game().itemTypes.FindAnimation("bres_fpsarrow"));
  EXPECT_EQ(quiver->value, arrows - 1);
  // The frame the arrow is drawn in: the view draws what the last update placed. The rat it flies at
  // has its target panel, found again when the inventory closed.
  Play("wait 1\n");
  ASSERT_NE(s.target1, nullptr);
  EXPECT_EQ(s.targetName[0], "Rat");
  EXPECT_NE(s.targetHostile[0], 0);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "inventory_items_arrow_" + suffix));
  Play("wait 30\n");
  EXPECT_TRUE(std::none_of(s.fpsActions.begin(), s.fpsActions.end(),
                           [](const auto& action) { return action->kind == 2; }));
}

}  // namespace
}  // namespace OrvaneTest
