// The pack's tools on the sample game: using a mortar opens the potion maker over the items page, a
// repair hammer the repair dialog on that hammer; each closes back to the page. Golden frames of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/SListBoxCtrl.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Dialogs/SDialogRepair.h"
#include "Game/SGame.h"
#include "Objects/SItemTypes.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// Puts the player in a dungeon cell with a known pack and the inventory page as the current state.
// Begin has to run before Use or any look at mortar and hammer, because it creates the page's
// setting and fills both pointers.
class InventoryToolsTest : public SampleGameTest {
 protected:
  // Each call looks the two tools up again, so a test that calls it once per width does not carry
  // entries over from the pack of the previous round.
  SStateInventory& Begin(int32_t width) {
    StartExploring(width, 1080);
    GoTo("base_d1", 2, 3, 1);
    SGame& g = game();
    // The three herbs come to five pieces, three of bloodmoss and one of each other. The name is
    // wrapped in std::string because comparing two char pointers would compare addresses, not
    // text.
    for (const char* name : {"base_mortar", "base_repairhammer", "base_bloodmoss", "base_ashroot",
                             "base_nightcap", "base_shortsword", "base_buckler"})
      g.player.AddItems(Type(name), name == std::string("base_bloodmoss") ? 3 : 1);
    mortar = Find("base_mortar");
    hammer = Find("base_repairhammer");
    // A worn sword and shield for the hammer.
    Find("base_shortsword")->value = 100;
    Find("base_buckler")->value = 50;
    SStateInventory& inventory = *g.stateInventory;
    inventory.Open(true, nullptr, nullptr, nullptr);
    g.currentState = &inventory;
    return inventory;
  }
  // A name that is not in the table is reported as a failure with that name, but the test runs on
  // and the caller gets null.
  const SItemType* Type(const char* name) {
    const SItemType* type = game().itemTypes.FindType(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
  }
  // Gives the first entry whose type is the very record FindType returns, compared by pointer. The
  // entry still belongs to the player's pack; null means the pack has none.
  SItemEntry* Find(const char* name) {
    const SItemList& pack = game().player.inventory;
    for (int i = 0; i < pack.Count(); ++i)
      if (pack.GetEntry(i)->type == Type(name)) return pack.GetEntry(i);
    return nullptr;
  }
  // The command carries no item, so the selection in the grid has to be made first: it tells the
  // page which item is being used.
  void Use(SStateInventory& inventory, const SItemEntry* item) {
    inventory.itemGrid.SelectItem(item);
    inventory.OnCommand(SStateInventory::kCommandUse);
  }

  // Null until Begin has run; both point into the player's pack and are not owned here.
  SItemEntry* mortar = nullptr;
  SItemEntry* hammer = nullptr;
};

TEST_F(InventoryToolsTest, AMortarOpensThePotionMakerAndAHammerTheRepair) {
  SStateInventory& inventory = Begin(1920);
  ASSERT_NE(mortar, nullptr);
  ASSERT_NE(hammer, nullptr);
  Use(inventory, mortar);
  EXPECT_EQ(inventory.mode, SStateInventory::kModeAlchemy);
  ASSERT_EQ(inventory.modalChild, &inventory.alchemyDialog);
  EXPECT_EQ(inventory.alchemyDialog.parent, &inventory);
  // Stops the test on a negative index, which the cast to size_t in the next check would turn into
  // a huge one.
  ASSERT_GE(inventory.alchemyDialog.chosenTool, 0);
  EXPECT_EQ(inventory.alchemyDialog.tools[size_t(inventory.alchemyDialog.chosenTool)]->item, mortar)
      << "the used mortar is the one shown";
  // Counts kinds, not pieces: the three pieces of bloodmoss make one entry beside ashroot and
  // nightcap.
  EXPECT_EQ(inventory.alchemyDialog.ingredients.size(), 3u);
  // Cancel (its key) returns to the page.
  inventory.OnKeyDown(10);
  EXPECT_EQ(inventory.mode, SStateInventory::kModeItems);
  EXPECT_EQ(inventory.modalChild, nullptr);

  Use(inventory, hammer);
  EXPECT_EQ(inventory.mode, SStateInventory::kModeRepair);
  ASSERT_EQ(inventory.modalChild, &inventory.repairDialog);
  EXPECT_EQ(inventory.repairDialog.selectedTool, inventory.repairDialog.IndexOfItem(hammer));
  // The equality above would also hold if both sides were negative, so this shows that the hammer
  // really was found.
  EXPECT_GE(inventory.repairDialog.selectedTool, 0);
  EXPECT_EQ(inventory.repairDialog.itemList.rows.size(), 2u) << "the worn sword and shield";
  inventory.OnKeyDown(10);
  EXPECT_EQ(inventory.mode, SStateInventory::kModeItems);
  EXPECT_EQ(inventory.modalChild, nullptr);
}

TEST_F(InventoryToolsTest, ScreensOfThePotionMakerAndTheRepair) {
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    SStateInventory& inventory = Begin(width);
    const std::string size = std::to_string(width) + "x1080";
    Use(inventory, mortar);
    SDialogAlchemy& alchemy = inventory.alchemyDialog;
    // Puts ingredients 0, 1 and 2 straight into the slots without going through the picker, so
    // each slot and then the potion list must be refreshed by hand before the rows are read.
    for (int32_t slot = 0; slot < 3; ++slot) alchemy.slots[size_t(slot)] = slot;
    for (int32_t slot = 0; slot < 3; ++slot) alchemy.ShowSlot(slot);
    alchemy.RefreshPotionList();
    std::vector<std::string> rows;
    for (const SListBoxItem& row : alchemy.potionList.rows) rows.push_back(row.text);
    EXPECT_EQ(rows, (std::vector<std::string>{"Healing Potion", "? Inconnu", "? Inconnu"}));
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "alchemy_" + size));
    alchemy.OpenPicker(1);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "alchemy_picker_" + size));
    // Two presses, because the picker lies over the potion maker: the first closes the picker and
    // the second the potion maker. The check for the items page confirms both are gone before the
    // hammer is used.
    inventory.OnKeyDown(10);
    inventory.OnKeyDown(10);
    ASSERT_EQ(inventory.mode, SStateInventory::kModeItems);
    Use(inventory, hammer);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "repair_" + size));
  }
}

}  // namespace
}  // namespace OrvaneTest
