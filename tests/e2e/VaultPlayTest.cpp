// The locksmith's vault played through the window's input: the west sack's supplies, the spellbook
// (a scroll cast from its last tab), the potion list (a potion drunk), and two locked doors forced
// with the lockpicks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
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
    Play("key E\nwait 3\nkey C\nwait 40\n");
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

}  // namespace
}  // namespace OrvaneTest
