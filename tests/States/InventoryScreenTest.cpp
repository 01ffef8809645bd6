#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Controls/SItemGridCtrl.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "States/SStateInventory.h"
#include "common/PlayDriver.h"
#include "support/BorderLine.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// The items page of the running game on the sample data: a pack of every kind, a worn sword and
// a selected potion.
class InventoryScreenTest : public SampleGameTest {
 protected:
  void TearDown() override {
    if (driver != nullptr) {
      game().currentState = nullptr;
      game().player.inventory.DeleteEntries();
    }
    SampleGameTest::TearDown();
  }

  SItemEntry* Give(const char* name, uint16_t value) {
    const SItemType* type = game().itemTypes.FindType(name);
    EXPECT_NE(type, nullptr) << name;
    auto entry = std::make_unique<SItemEntry>();
    entry->type = type;
    entry->value = value;
    SItemEntry* given = entry.get();
    game().player.inventory.AddEntry(std::move(entry));
    return given;
  }

  void Begin(int32_t width, int32_t height) {
    StartGame(width, height);
    SGame& g = game();
    ASSERT_TRUE(g.saveManager.StartNewGame());
    SPlayer& p = g.player;
    for (SItemEntry*& slot : p.equipment) slot = nullptr;
    for (SItemEntry*& slot : p.equipmentSetB) slot = nullptr;
    p.inventory.DeleteEntries();
    SItemEntry* sword = Give("base_shortsword", 1000);
    for (const char* name :
         {"base_dagger", "base_shortbow", "base_buckler", "base_ironhelm", "base_ringofblades",
          "base_fencingmanual", "base_letterhome", "base_bloodmoss", "base_phealstrong", "base_phealstrong",
          "base_wandmissiles", "base_repairhammer"})
      Give(name, 1000);
    Give("base_arrows", 24);
    p.Equip(sword, false, false);
    p.gold = 1234;
  }
};

TEST_F(InventoryScreenTest, TheItemDescriptionKeepsClearOfItsFrameLine) {
  Begin(1920, 1080);
  SStateInventory& inventory = *game().stateInventory;
  game().currentState = &inventory;
  inventory.Open(true, nullptr, nullptr, nullptr);
  const SCtrl& frame = inventory.equipmentFrame;
  const STextPanelCtrl& text = inventory.itemDescription;
  const int32_t left = frame.x + BorderLineOf("controls/general/border-stone2-l").last;
  const int32_t right = frame.x + frame.width - 16 + BorderLineOf("controls/general/border-stone2-r").first;
  // The text's own inset keeps it off its rectangle's edges; the line stays outside that.
  EXPECT_LT(left, text.x + text.insetX) << "the frame's left line runs under the text";
  EXPECT_GT(right, text.x + text.width - text.insetX) << "the frame's right line runs under the text";
  game().currentState = nullptr;
}

// The worn sword's description runs past what the box under the doll holds: nothing of it is drawn
// below the frame's inner edge, over the frame's bottom line or between the arrows, on either page;
// the rest waits on the next page.
TEST_F(InventoryScreenTest, ALongDescriptionEndsInsideTheFrameAboveTheArrows) {
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    Begin(width, 1080);
    SStateInventory& inventory = *game().stateInventory;
    game().currentState = &inventory;
    inventory.Open(true, nullptr, nullptr, nullptr);
    inventory.ShowItemMessage("");
    ASSERT_TRUE(driver->RunFrames(2));
    const OrvaneTools::RgbaImage blank = driver->Capture();
    inventory.itemGrid.SelectItem(game().player.equipment[SPlayer::kMainHandSlot]);
    inventory.ShowItemDescription();
    EXPECT_TRUE(inventory.descriptionDownButton.IsVisible()) << "a second page";
    const SCtrl& frame = inventory.equipmentFrame;
    const SCtrl* buttons[] = {&inventory.descriptionUpButton, &inventory.descriptionDownButton,
                              &inventory.hideEquipmentButton};
    auto onButton = [&](int32_t px, int32_t py) {
      for (const SCtrl* b : buttons)
        if (px >= b->x && px < b->x + b->width && py >= b->y && py < b->y + b->height) return true;
      return false;
    };
    for (int page = 0; page < 2; ++page) {
      SCOPED_TRACE(page);
      if (page == 1) inventory.OnItemsCommand(SStateInventory::kCommandDescriptionDown);
      ASSERT_EQ(inventory.itemDescription.page, page);
      ASSERT_TRUE(driver->RunFrames(2));
      const OrvaneTools::RgbaImage shown = driver->Capture();
      int changed = 0;
      for (int32_t py = frame.y + frame.height - 5; py < shown.height; ++py)
        for (int32_t px = frame.x; px < frame.x + frame.width; ++px)
          if (!onButton(px, py) && std::memcmp(shown.At(px, py), blank.At(px, py), 3) != 0) ++changed;
      EXPECT_EQ(changed, 0) << "pixels of the description below the frame's inner edge";
    }
    game().currentState = nullptr;
  }
}

// The grid's lines take the pieces' width: ten columns of 116 and eleven lines of 8 fill its 1248
// pixels, and its bottom line ends above the gold and weight box.
TEST_F(InventoryScreenTest, TheGridsLinesStayInsideTheGridAboveTheGoldBox) {
  for (int32_t width : {1920, 1728}) {
    Begin(width, 1080);
    SStateInventory& inventory = *game().stateInventory;
    game().currentState = &inventory;
    inventory.Open(true, nullptr, nullptr, nullptr);
    const SItemGridCtrl& grid = inventory.itemGrid;
    EXPECT_EQ(grid.lineW, 8);
    EXPECT_EQ(grid.lineH, 8);
    const int32_t right = grid.x + grid.columns * (grid.lineW + grid.innerW) + grid.lineW;
    const int32_t bottom = grid.y + grid.rows * (grid.lineH + grid.innerH) + grid.lineH;
    EXPECT_EQ(right, grid.x + grid.width) << width;
    EXPECT_EQ(bottom, grid.y + grid.height) << width;
    EXPECT_LT(bottom, inventory.goldFrame.y) << width;
    EXPECT_LT(bottom, inventory.pickUpButton.y) << width;
    EXPECT_LT(right, inventory.equipmentFrame.x) << width;
    game().currentState = nullptr;
  }
}

TEST_F(InventoryScreenTest, TheItemsPageAtBothDesktopShapes) {
  for (int32_t width : {1920, 1728}) {
    Begin(width, 1080);
    SStateInventory& inventory = *game().stateInventory;
    game().currentState = &inventory;
    inventory.Open(true, nullptr, nullptr, nullptr);
    // The ring's class shows a gem on the floor; the grid takes the class's inventory picture.
    bool ringShown = false;
    for (const auto& entry : inventory.itemGrid.entries) {
      if (entry->type == nullptr || !entry->type->name.Equals("base_ringofblades")) continue;
      ASSERT_NE(entry->picture, nullptr);
      EXPECT_STREQ(entry->picture->name, "bres_iring");
      ringShown = true;
    }
    EXPECT_TRUE(ringShown);
    inventory.itemGrid.SelectItem(game().player.equipment[SPlayer::kMainHandSlot]);
    inventory.ShowItemDescription();
    ASSERT_TRUE(driver->RunFrames(2));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "inventory_items_" + std::to_string(width) + "x1080"));
    game().currentState = nullptr;
  }
}

}  // namespace
}  // namespace OrvaneTest
