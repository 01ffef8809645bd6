// The locksmith's vault played through the window's input: the west sack's supplies, the spellbook
// (a scroll cast from its last tab), the potion list (a potion drunk), and two locked doors forced
// with the lockpicks.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Display/View/SDungeonView.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

constexpr int kLockpicking = 18;

int Carried(const SPlayer& player, const char* typeName) {
  int count = 0;
  for (const SItemEntry* entry : player.inventory.entries)
    if (entry->type != nullptr && entry->type->name.name != nullptr &&
        std::string(entry->type->name.name) == typeName)
      ++count;
  return count;
}

class VaultPlayTest : public SampleGameTest {
 protected:
  // Plays script lines ("@STATES@" names the state file); the state lines written so far.
  std::vector<std::string> Play(std::string text) {
    return PlayLines(*driver, out, std::move(text), "vault");
  }
  static std::string Click(const SCtrl& control) {
    return "click " + std::to_string(control.x + control.width / 2) + " " +
           std::to_string(control.y + control.height / 2) + "\nwait 3\n";
  }
  // The lock question's Force button.
  const SCtrl* ForceButton(SStateGame& s) {
    for (const auto& button : s.messageBox.buttons)
      if (button.command == 512 && (button.state & SCtrl::kVisible) != 0) return &button;
    return nullptr;
  }
  SMapEntry* Door(SStateGame& s, const char* name) { return s.map->FindEntryByName(name); }

  TempDir out{"orvane-vault-"};
};

TEST_F(VaultPlayTest, CastDrinkAndForceTwoLocks) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } sizes[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.suffix);
    SStateGame& s = StartExploring(size.width, size.height);
    game().currentState = &s;
    SPlayer& player = game().player;
    const int skill = player.GetSkillValue(kLockpicking);

    // Before the west sack, facing it: the use key takes what it holds.
    const int heal = Carried(player, "base_phealsmall"), scrolls = Carried(player, "base_scrollburninghand");
    GoTo("base_vault", 2, 3, 1);
    Play("wait 3\nkey Space\nwait 10\n");
    Settle(s);
    EXPECT_EQ(Carried(player, "base_phealsmall"), heal + 4);
    EXPECT_EQ(Carried(player, "base_scrollburninghand"), scrolls + 3);
    EXPECT_EQ(Carried(player, "base_key_lockpickmaster"), 1);
    EXPECT_EQ(player.GetSkillValue(kLockpicking), skill + 40);

    // C opens the spellbook on the healing tab; Q turns back past the first tab to the scrolls, and
    // once more to the wands.
    Play("key C\nwait 5\n");
    ASSERT_EQ(s.activeDialog, &s.spellbookDialog);
    EXPECT_EQ(s.spellbookDialog.tab, 1);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("vault_spellbook_heal_") + size.suffix));
    Play("key Q\nwait 3\n");
    EXPECT_EQ(s.spellbookDialog.tab, 8);
    Play("key Q\nwait 3\n");
    EXPECT_EQ(s.spellbookDialog.tab, 7);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("vault_spellbook_wands_") + size.suffix));
    // E back to the scrolls, and C casts the selected one: a scroll is spent.
    Play("key E\nwait 3\n");
    EXPECT_EQ(s.spellbookDialog.tab, 8);
    if (size.width == 1920) {
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_spellbook_scrolls_1920x1080"));
    }
    Play("key C\nwait 40\n");
    EXPECT_EQ(s.activeDialog == &s.spellbookDialog, false);
    Settle(s);
    EXPECT_EQ(Carried(player, "base_scrollburninghand"), scrolls + 2);

    // V opens the potion list; the use key drinks the selected potion.
    const int potions = Carried(player, "base_phealsmall") + Carried(player, "base_pmanasmall");
    Play("key V\nwait 5\n");
    ASSERT_EQ(s.activeDialog, &s.potionDialog);
    EXPECT_EQ(s.potionDialog.list.rows.size(), 2u);
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("vault_potions_") + size.suffix));
    Play("key Space\nwait 10\n");
    Settle(s);
    EXPECT_EQ(Carried(player, "base_phealsmall") + Carried(player, "base_pmanasmall"), potions - 1);

    // North: the door whose lock no pick turns. Force opens the dialog; a try fails and the chance
    // word comes back a second later.
    Play("key E\nwait 20\nkey Space\nwait 5\n");
    const SCtrl* force = ForceButton(s);
    ASSERT_NE(force, nullptr);
    Play(Click(*force));
    ASSERT_EQ(s.activeDialog, &s.lockpickDialog);
    EXPECT_EQ(s.lockpickDialog.entries.size(), 2u);
    EXPECT_EQ(s.lockpickDialog.chanceLabel.text, "Chance: Aucune");
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("vault_lockpick_") + size.suffix));
    Play("key Space\nwait 2\n");
    EXPECT_EQ(s.lockpickDialog.chanceLabel.text, "Echec");
    if (size.width == 1920) {
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_lockpick_failed_1920x1080"));
    }
    EXPECT_EQ(player.practice[kLockpicking], 1);
    Play("wait 120\n");
    EXPECT_EQ(s.lockpickDialog.chanceLabel.text, "Chance: Aucune");
    Play("key Escape\nwait 5\n");
    EXPECT_EQ(s.activeDialog, nullptr);
    SMapEntry* door11 = Door(s, "base_vault_door11");
    ASSERT_NE(door11, nullptr);
    EXPECT_EQ((door11->state >> 6) & 15, 11);

    // Four steps east: the door of lock bits 2. The chance is very good and one try opens the lock;
    // the use key then opens the door.
    Play("key D\nwait 20\nkey D\nwait 20\nkey D\nwait 20\nkey D\nwait 20\nkey Space\nwait 5\n");
    force = ForceButton(s);
    ASSERT_NE(force, nullptr);
    Play(Click(*force));
    ASSERT_EQ(s.activeDialog, &s.lockpickDialog);
    EXPECT_EQ(s.lockpickDialog.chanceLabel.text, "Chance: tr*s bonne");
    if (size.width == 1920) {
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_lockpick_very_good_1920x1080"));
    }
    Play("key Space\nwait 5\n");
    Settle(s);
    SMapEntry* door2 = Door(s, "base_vault_door2");
    ASSERT_NE(door2, nullptr);
    EXPECT_EQ((door2->state >> 6) & 15, 0) << "the lock is open";
    EXPECT_EQ(player.practice[kLockpicking], 2);
    Play("key Space\nwait 40\n");
    if (size.width == 1920) {
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_door_open_1920x1080"));
    }
  }
}

// What only enchanting writes, put on the floor by the test: a mage's staff holding its own spell at
// 3 of 5 charges, a blank scroll written with a spell, a phial no potion list shows, and a lockpick worn
// to 11 percent. Taken from the floor, the staff fills the wands' tab, the written scroll the scrolls'
// tab under its spell's name, the phial no tab, and the worn pick can still try a lock.
TEST_F(VaultPlayTest, AStaffAWrittenScrollAHiddenPhialAndAWornPick) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  SPlayer& player = game().player;
  GoTo("base_vault", 2, 3, 0);

  const SItemType* staffType = game().itemTypes.FindType("base_staffmage");
  const SItemType* blankType = game().itemTypes.FindType("base_blankscroll");
  const SItemType* phialType = game().itemTypes.FindType("base_psealed");
  const SItemType* pickType = game().itemTypes.FindType("base_lockpick");
  const SItemType* wandType = game().itemTypes.FindType("base_wandmissiles");
  const SItemType* disarmType = game().itemTypes.FindType("base_scrdisarm");
  ASSERT_TRUE(staffType && blankType && phialType && pickType && wandType && disarmType);
  EXPECT_EQ(staffType->subclass, SItemType::kMagicEmptyWand);
  EXPECT_EQ(phialType->flags & 0x10, 0x10);
  // The written lists as enchanting leaves them: the staff's spell of five charges, the scroll's spell.
  auto staff = std::make_unique<SItemEntry>();
  staff->type = staffType;
  staff->effects = wandType->effects->Clone();
  staff->effects->First()->SetOwnedName("base_spellfirebolt");
  staff->effects->First()->strength = 5;
  staff->value = 3;
  auto scroll = std::make_unique<SItemEntry>();
  scroll->type = blankType;
  scroll->effects = disarmType->effects->Clone();
  auto phial = phialType->CreateItem(-1);
  auto pick = pickType->CreateItem(11);
  SItemList* pile = s.CreateItemPileAt(s.cellX, s.cellY);
  ASSERT_NE(pile, nullptr);
  pile->AddEntry(std::move(staff));
  pile->AddEntry(std::move(scroll));
  pile->AddEntry(std::move(phial));
  pile->AddEntry(std::move(pick));
  s.viewRefreshRequest = true;

  // A click low in the view opens the pile; two clicks on the first cell take one thing at a time.
  const SDungeonView& view = s.dungeonView;
  Play("wait 2\nclick " + std::to_string(view.viewX + view.viewWidth / 2) + " " +
       std::to_string(view.viewY + view.viewHeight * 9 / 10) + "\nwait 5\n");
  SStateInventory& inventory = *game().stateInventory;
  ASSERT_TRUE(inventory.containerView);
  ASSERT_EQ(inventory.itemGrid.Count(), 4);
  const SItemGridCtrl& grid = inventory.itemGrid;
  const std::string first =
      std::to_string(grid.originX + grid.innerW / 2) + " " + std::to_string(grid.originY + grid.innerH / 2);
  for (int i = 0; i < 4 && inventory.itemGrid.Count() > 0; ++i)
    Play("click " + first + "\nwait 2\nclick " + first + "\nwait 3\n");
  EXPECT_EQ(inventory.itemGrid.Count(), 0);
  Play("rclick 600 500\nwait 5\n");
  ASSERT_EQ(game().currentState, static_cast<SState*>(&s));
  EXPECT_EQ(Carried(player, "base_staffmage"), 1);
  EXPECT_EQ(Carried(player, "base_blankscroll"), 1);
  EXPECT_EQ(Carried(player, "base_psealed"), 1);
  EXPECT_EQ(Carried(player, "base_lockpick"), 1);

  // The spellbook: Q wraps to the scrolls, where the written scroll shows its spell's name; once more
  // to the wands, where the staff shows its charges.
  const auto rowWith = [&](const char* text) {
    for (const auto& row : s.spellbookDialog.list.rows)
      if (row.text.find(text) != std::string::npos) return true;
    return false;
  };
  Play("key C\nwait 5\nkey Q\nwait 3\n");
  ASSERT_EQ(s.activeDialog, &s.spellbookDialog);
  ASSERT_EQ(s.spellbookDialog.tab, 8);
  EXPECT_FALSE(rowWith("Blank Scroll"));
  EXPECT_EQ(s.spellbookDialog.list.rows.size(), 1u);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_spellbook_written_scroll_1920x1080"));
  Play("key Q\nwait 3\n");
  ASSERT_EQ(s.spellbookDialog.tab, 7);
  ASSERT_EQ(s.spellbookDialog.list.rows.size(), 1u);
  EXPECT_NE(s.spellbookDialog.list.rows[0].text.find("/5"), std::string::npos)
      << s.spellbookDialog.list.rows[0].text;
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "vault_spellbook_staff_1920x1080"));
  Play("key Escape\nwait 5\n");

  // The potion list: no tab shows the phial.
  Play("key V\nwait 5\n");
  ASSERT_EQ(s.activeDialog, &s.potionDialog);
  for (int tab = 0; tab < 5; ++tab) {
    for (const auto& row : s.potionDialog.list.rows)
      EXPECT_EQ(row.text.find("Sealed"), std::string::npos) << "tab " << s.potionDialog.tab;
    Play("key Q\nwait 3\n");
  }
  Play("key Escape\nwait 5\n");

  // Force at the door before the player: the worn pick is listed and may try.
  Play("key Space\nwait 5\n");
  const SCtrl* force = ForceButton(s);
  ASSERT_NE(force, nullptr);
  Play(Click(*force));
  ASSERT_EQ(s.activeDialog, &s.lockpickDialog);
  ASSERT_EQ(s.lockpickDialog.entries.size(), 1u);
  EXPECT_TRUE((s.lockpickDialog.tryButton.state & SCtrl::kVisible) != 0) << "11 percent still serves";
  Play("key Escape\nwait 5\n");
}

}  // namespace
}  // namespace OrvaneTest
