// The crafter's kit on the wharf played through the window's input: a mortar used from the pack, two
// slots filled with their arrows and the third through the ingredient picker, a potion made; then the
// repair hammer mends a worn sword until its row leaves the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Dialogs/AlchemyIngredient.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Dialogs/SDialogRepair.h"
#include "Display/View/SDungeonView.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SAlchemyRecipe.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

class CraftPlayTest : public SampleGameTest {
 protected:
  void Play(std::string text) { PlayLines(*driver, out, std::move(text), "craft"); }
  static std::string Centre(const SCtrl& control) {
    return std::to_string(control.x + control.width / 2) + " " +
           std::to_string(control.y + control.height / 2);
  }
  static std::string Click(const SCtrl& control) { return "click " + Centre(control) + "\nwait 3\n"; }
  // The centre of a grid cell on the page shown.
  static std::string Cell(const SItemGridCtrl& grid, int32_t index) {
    const int32_t onPage = index - grid.pageStart;
    EXPECT_GE(onPage, 0);
    EXPECT_LT(onPage, grid.columns * grid.rows);
    return OrvaneTest::GridCellCentre(grid, onPage);
  }
  static std::string TwoClicks(const SItemGridCtrl& grid, int32_t index) {
    return OrvaneTest::DoubleClickAt(Cell(grid, index));
  }
  static int32_t CellOf(const SItemGridCtrl& grid, const char* typeName) {
    for (int32_t i = 0; i < grid.Count(); ++i) {
      const SItemType* type = grid.entries[size_t(i)]->type;
      if (type != nullptr && type->name.name != nullptr && std::string(type->name.name) == typeName) return i;
    }
    return -1;
  }
  int Carried(const char* typeName) {
    int count = 0;
    for (const SItemEntry* entry : game().player.inventory.entries)
      if (entry->type != nullptr && entry->type->name.name != nullptr &&
          std::string(entry->type->name.name) == typeName)
        ++count;
    return count;
  }
  SStateInventory& Inventory() { return *game().stateInventory; }
  void Shot(const char* name) {
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string(name) + "_1920x1080")) << name;
  }

  TempDir out{"orvane-craft-"};
};

TEST_F(CraftPlayTest, AMortarBrewsAPotionAndTheHammerMendsASword) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  SPlayer& player = game().player;

  // Before the crafter's kit, facing it: the use key takes what it holds.
  GoTo("base_wharf", 1, 2, 0);
  Play("wait 3\nkey Space\nwait 10\n");
  Settle(s);
  ASSERT_EQ(Carried("base_mortar"), 1);
  ASSERT_EQ(Carried("base_repairhammer"), 1);
  const int bloodmoss = Carried("base_bloodmoss"), ashroot = Carried("base_ashroot");

  // A sword worn to 40 percent lies where the player stands, put there by the test: no script hands
  // out a worn item, and a pile in the sample map would draw its loot from the world's random numbers.
  const SItemType* swordType = game().itemTypes.FindType("base_longsword");
  ASSERT_NE(swordType, nullptr);
  SItemList* pile = s.CreateItemPileAt(s.cellX, s.cellY);
  ASSERT_NE(pile, nullptr);
  auto worn = std::make_unique<SItemEntry>();
  worn->type = swordType;
  worn->value = uint16_t(swordType->maxCondition * 40 / 100);
  pile->AddEntry(std::move(worn));
  s.viewRefreshRequest = true;
  // A click low in the view opens the pile; two clicks on its cell take the sword; the right button
  // closes.
  const SDungeonView& view = s.dungeonView;
  Play("wait 2\nclick " + std::to_string(view.viewX + view.viewWidth / 2) + " " +
       std::to_string(view.viewY + view.viewHeight * 9 / 10) + "\nwait 5\n");
  ASSERT_TRUE(Inventory().containerView);
  ASSERT_EQ(Inventory().itemGrid.Count(), 1);
  Play(TwoClicks(Inventory().itemGrid, 0) + "rclick 600 500\nwait 5\n");
  ASSERT_EQ(Carried("base_longsword"), 1);

  // I opens the pack; two clicks on the mortar use it.
  Play("key I\nwait 5\n");
  ASSERT_EQ(game().currentState, static_cast<SState*>(&Inventory()));
  const int32_t mortar = CellOf(Inventory().itemGrid, "base_mortar");
  ASSERT_GE(mortar, 0);
  Play(TwoClicks(Inventory().itemGrid, mortar));
  ASSERT_EQ(Inventory().modalChild, &Inventory().alchemyDialog);
  SDialogAlchemy& alchemy = Inventory().alchemyDialog;
  const int32_t ashrootAt = alchemy.FindIndexByType(game().itemTypes.FindType("base_ashroot"));
  const int32_t bloodmossAt = alchemy.FindIndexByType(game().itemTypes.FindType("base_bloodmoss"));
  ASSERT_EQ(ashrootAt, 0) << "the first title in byte order";
  ASSERT_EQ(bloodmossAt, 1);

  // The first slot's arrow once, the second's twice: Ashroot and Bloodmoss.
  Play(Click(alchemy.slotPlusButtons[0]));
  Play(Click(alchemy.slotPlusButtons[1]) + Click(alchemy.slotPlusButtons[1]));
  EXPECT_EQ(alchemy.slots[0], ashrootAt);
  EXPECT_EQ(alchemy.slots[1], bloodmossAt);
  EXPECT_EQ(alchemy.slots[2], -1);
  std::vector<std::string> rows;
  for (const SListBoxItem& row : alchemy.potionList.rows) rows.push_back(row.text);
  EXPECT_EQ(rows, (std::vector<std::string>{"Healing Potion", "? Inconnu", "? Inconnu"}));
  Shot("craft_alchemy_two_slots");

  // The third slot's picture opens the picker; a double click on Nightcap's cell chooses it.
  Play(Click(alchemy.slotIcons[2]));
  ASSERT_EQ(alchemy.mode, SDialogAlchemy::kPicker);
  AlchemyIngredient& picker = alchemy.picker;
  const int32_t nightcap = CellOf(picker.grid, "base_nightcap");
  ASSERT_GE(nightcap, 0);
  Play("click " + Cell(picker.grid, nightcap) + "\nwait 3\n");
  EXPECT_EQ(picker.grid.selection, nightcap);
  EXPECT_EQ(alchemy.mode, SDialogAlchemy::kPicker) << "one click only selects";
  // With the sample's stone border the preview still stands beside the grid, inside the picker.
  EXPECT_EQ(picker.previewFrame.y, picker.grid.y);
  EXPECT_LE(picker.previewFrame.x + picker.previewFrame.width, picker.x + picker.width);
  Shot("craft_picker");
  Play(TwoClicks(picker.grid, nightcap));
  ASSERT_EQ(alchemy.mode, SDialogAlchemy::kIdle);
  const SItemType* nightcapType = game().itemTypes.FindType("base_nightcap");
  EXPECT_EQ(alchemy.SlotType(2), nightcapType);
  ASSERT_FALSE(alchemy.potionList.rows.empty());
  ASSERT_EQ(alchemy.potionList.selection, 0);
  const SAlchemyResult match = alchemy.matches[0];
  ASSERT_NE(match.recipe, nullptr);
  EXPECT_EQ(match.recipe->lastByte, 0) << "a potion of level 0: no question";
  Shot("craft_alchemy_three_slots");

  // OK makes the selected potion: it is in the pack.
  const SItemType* product = game().itemTypes.FindType(match.recipe->productName);
  ASSERT_NE(product, nullptr);
  const int before = Carried(product->name.name);
  Play(Click(alchemy.okButton));
  EXPECT_EQ(alchemy.mode, SDialogAlchemy::kMessage);
  EXPECT_EQ(Carried(product->name.name), before + 1);
  EXPECT_LT(Carried("base_ashroot") + Carried("base_bloodmoss"), ashroot + bloodmoss);
  Shot("craft_potion_made");
  Play("key Return\nwait 3\n");
  EXPECT_EQ(alchemy.mode, SDialogAlchemy::kIdle);
  Play(Click(alchemy.cancelButton));
  ASSERT_EQ(Inventory().modalChild, nullptr);

  // Two clicks on the hammer open the repair dialog on the worn sword; Repair until its row goes.
  const int32_t hammer = CellOf(Inventory().itemGrid, "base_repairhammer");
  ASSERT_GE(hammer, 0);
  Play(TwoClicks(Inventory().itemGrid, hammer));
  ASSERT_EQ(Inventory().modalChild, &Inventory().repairDialog);
  SDialogRepair& repair = Inventory().repairDialog;
  ASSERT_EQ(repair.itemList.rows.size(), 1u) << "the worn sword";
  // With the sample's font the tool column stands beside the title, inside the dialog, and the item
  // prompt below it.
  EXPECT_EQ(repair.toolPromptLabel.y, repair.titleLabel.y);
  EXPECT_LE(repair.toolTextFrame.x + repair.toolTextFrame.width, repair.x + repair.width);
  EXPECT_GE(repair.itemPromptLabel.y, repair.toolFrame.y + repair.toolFrame.height);
  Shot("craft_repair");
  int tries = 0;
  for (; tries < 30 && !repair.itemList.rows.empty(); ++tries) {
    if (repair.itemList.selection < 0)
      Play("click " + std::to_string(repair.itemList.x + repair.itemList.width / 2) + " " +
           std::to_string(repair.itemList.y + repair.itemList.rowHeight / 2) + "\nwait 2\n");
    Play(Click(repair.repairButton));
  }
  EXPECT_TRUE(repair.itemList.rows.empty());
  SItemEntry* sword = nullptr;
  for (SItemEntry* entry : player.inventory.entries)
    if (entry->type == swordType) sword = entry;
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->value, swordType->maxCondition) << "mended in " << tries << " tries";
  Shot("craft_repair_done");
}

}  // namespace
}  // namespace OrvaneTest
