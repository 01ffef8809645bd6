/*
 * Tests the shop that repairs the player's gear for gold: what it lists, what it charges and what
 * is left after a purchase. Open takes the price factor and fills the list from the inventory;
 * Repair then takes the selected row, compares its price with the gold, and on success restores
 * the item, plays a sound and builds the list anew. The price grows with the damage and the factor
 * and is then lowered by a bargain, which SetUp holds at 2 per cent so that the expected sums can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Dialogs/DrawnText.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSound.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class RepairShop : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id :
         {"controls/general/background", "controls/inventory/moreup", "controls/inventory/moreupp",
          "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/repair",
          "controls/inventory/repairp"}) {
      // The dialog loads these pictures by name, so small blank ones are written where the
      // fixture's files are read.
      const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
      fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
    }
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    auto ok = WaveEntry(300, 10);
    ok->name.SetName("bsnd_repairok");
    game->sounds.entries.Add(std::move(ok));
    game->sounds.SetGame(game.get());
    // Personality 28 and no skills: a bargain of 2 per cent.
    game->player.attributes[5] = 28;
    dialog = std::make_unique<SDialogRepairShop>();
    Own(*dialog);
  }
  void TearDown() override {
    dialog.reset();
    // The entries hold plain pointers to the types owned by this fixture, so they are freed while
    // the types still exist.
    game->player.inventory.entries.DeleteAllAndFree();
    DialogFixture::TearDown();
  }

  SItemType& Type(const char* name, uint8_t itemClass, uint8_t subclass, uint8_t flags = 0) {
    auto type = std::make_unique<SItemType>();
    type->displayName = name;
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->flags = flags;
    // Each type has its own allocation, so references returned earlier survive the growth of the
    // vector.
    types.push_back(std::move(type));
    return *types.back();
  }
  SItemEntry* Give(const SItemType& type, uint16_t condition) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = condition;
    // The inventory takes the ownership; the plain pointer is kept so that a test can read the
    // condition later.
    SItemEntry* given = entry.get();
    game->player.inventory.AddEntry(std::move(entry));
    return given;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const SListBoxItem& row : dialog->itemList.rows) rows.push_back(row.text);
    return rows;
  }

  std::vector<std::unique_ptr<SItemType>> types;
  std::unique_ptr<SDialogRepairShop> dialog;
};

TEST_F(RepairShop, ListsOnlyDamagedWeaponsAndArmourButThrowingWeaponsAndQuivers) {
  // Class 1 is listed except for subclasses 8, 11 and 13, and classes 2 and 3 as armour. The flag
  // 0x10 and class 7 keep an item out. A single point of damage is enough, as 999 shows, and an
  // item at 0 can still be repaired.
  Give(Type("sword", 1, 1), 500);
  Give(Type("full sword", 1, 1), 1000);
  Give(Type("dagger to throw", 1, 8), 10);
  Give(Type("quiver", 1, 11), 10);
  Give(Type("darts", 1, 13), 10);
  Give(Type("flagged mail", 2, 0, 0x10), 10);
  Give(Type("mail", 2, 0), 999);
  Give(Type("leather", 3, 0), 0);
  Give(Type("tools", 7, 0), 10);
  dialog->Open(10);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sword", "mail", "leather"}));
  EXPECT_EQ(dialog->itemList.selection, 0);
  EXPECT_FALSE(dialog->pageUpButton.IsVisible());
  EXPECT_FALSE(dialog->pageDownButton.IsVisible());
}

TEST_F(RepairShop, PricesChargeABaseOfZeroAsOneAndBargainAfterTheFactor) {
  const SItemType& mail = Type("mail", 2, 0);
  const struct {
    uint16_t condition;
    int32_t factor;
    int32_t price;
  } cases[] = {
      {999, 10, 1},   // base 0 counts as 1, and the bargain never goes below 1
      {0, 10, 98},    // 100 less 2 per cent
      {0, 20, 196},   // the factor doubles the base, the bargain comes after
      {500, 10, 49},  // 50 less 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.condition) + " at " + std::to_string(c.factor));
    dialog->priceFactor = c.factor;
    SItemEntry item;
    item.type = &mail;
    item.value = c.condition;
    EXPECT_EQ(dialog->GetPrice(item), c.price);
  }
}

TEST_F(RepairShop, ExactGoldRepairsAndLeavesNothingOneLessDoesNothing) {
  const SItemType& mail = Type("mail", 2, 0);
  SItemEntry* item = Give(mail, 0);
  // The repair costs 98 at factor 10, so 97 is the largest sum that must be refused.
  game->player.gold = 97;
  dialog->Open(10);
  EXPECT_EQ(dialog->OnCommand(SDialogRepairShop::kCommandRepair), 0);
  EXPECT_EQ(item->value, 0);
  EXPECT_EQ(game->player.gold, 97u);
  EXPECT_EQ(Rows().size(), 1u);
  // A sound gets its mixer data when it is first played, so null here means that it has not been
  // heard.
  EXPECT_EQ(game->sounds.Find("bsnd_repairok")->mixerSound, nullptr) << "no sound short of gold";

  game->player.gold = 98;
  dialog->OnCommand(SDialogRepairShop::kCommandRepair);
  EXPECT_EQ(item->value, 1000);
  // The gold is unsigned and has to end at exactly 0; charging more than was checked would wrap it
  // round to a huge sum.
  EXPECT_EQ(game->player.gold, 0u);
  EXPECT_NE(game->sounds.Find("bsnd_repairok")->mixerSound, nullptr);
  EXPECT_TRUE(Rows().empty()) << "the only item leaves an empty list";
  EXPECT_FALSE(dialog->itemList.HasValidSelection());
  EXPECT_NE(dialog->goldLabel.text.find("Votre or "), std::string::npos);
  // An empty list: Repair does nothing.
  EXPECT_EQ(dialog->OnCommand(SDialogRepairShop::kCommandRepair), 0);
}

TEST_F(RepairShop, RepairingTheLastRowSelectsTheNewLastAndARelayoutKeepsTheRow) {
  for (const char* name : {"a", "b", "c"}) Give(Type(name, 2, 0), 0);
  // One repair costs 98, so the money is no limit here.
  game->player.gold = 1000;
  dialog->Open(10);
  dialog->itemList.SetSelection(2);
  dialog->OnCommand(SDialogRepairShop::kCommandRepair);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b"}));
  // Row 2 no longer exists among two rows, so the selection moves back to 1 and not to the top.
  EXPECT_EQ(dialog->itemList.selection, 1);
  game->logicalWidth = 1728;
  game->screenLayoutCode = 20;
  dialog->Relayout();
  EXPECT_EQ(dialog->itemList.selection, 1);
  EXPECT_EQ(dialog->x, (1728 - 1000) / 2);
  EXPECT_EQ(DrawnText(dialog->promptLabel.text), U"Choisissez l'objet \u00e0 r\u00e9parer :");
}

TEST_F(RepairShop, CloseClicksAndAnswersTheOwnerPagesScroll) {
  // Twelve rows are more than one page holds, so the arrows come into play: just the lower one at
  // the top of the list, the upper one after scrolling.
  for (int i = 0; i < 12; ++i) Give(Type("mail", 2, 0), 0);
  dialog->Open(10);
  EXPECT_FALSE(dialog->pageUpButton.IsVisible());
  EXPECT_TRUE(dialog->pageDownButton.IsVisible());
  // Sounds heard so far are taken out first, so that the next check sees the click of the page
  // button alone.
  Heard();
  EXPECT_EQ(dialog->OnCommand(SDialogRepairShop::kCommandPageDown), 0);
  EXPECT_EQ(Heard(), "first");
  EXPECT_TRUE(dialog->pageUpButton.IsVisible());
  EXPECT_EQ(dialog->OnCommand(SDialogRepairShop::kCommandClose), owner.answer);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"26 second"}));
  // A command that the dialog does not know is answered with 0 and does not reach the owner.
  EXPECT_EQ(dialog->OnCommand(5), 0);
}

}  // namespace
}  // namespace OrvaneTest
