// The sample world's potions as play hands them out, in the potion list's tabs: the den chest's
// healing potions under healing, the cave's elixirs of might under raising; and those an earlier save
// holds under their former names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/SDialogPotion.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class SamplePotions : public OrvaneTest::SampleGameTest {
 protected:
  // A key as the player presses it, the game's answer followed and a frame run.
  void Press(SStateGame& s, int32_t key) {
    Settle(s);
    game().SwitchState(s.OnKeyDown(key));
    s.OnKeyUp(key);
    ASSERT_TRUE(driver->RunFrames(2));
  }
  // The rows of a tab of the list the drink key opens; the list closed again.
  std::vector<std::string> Rows(SStateGame& s, int32_t tab) {
    Press(s, kKeyDrink);
    EXPECT_EQ(s.activeDialog, &s.potionDialog);
    s.potionDialog.OnCommand(SDialogPotion::kCommandFirstTab + tab - 1);
    std::vector<std::string> rows;
    for (const auto& row : s.potionDialog.list.rows) rows.push_back(row.text);
    s.potionDialog.OnCommand(SDialogPotion::kCommandClose);
    EXPECT_EQ(s.activeDialog, nullptr);
    return rows;
  }
  static bool Holds(const std::vector<std::string>& rows, const std::string& text) {
    return std::find(rows.begin(), rows.end(), text) != rows.end();
  }
};

TEST_F(SamplePotions, TheDenChestsHealingPotionsAreListedUnderHealing) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  GoTo("base_d1", 18, 1, 1);  // the chest against the west wall
  Press(s, kKeyUse);
  TakeAll();
  EXPECT_TRUE(Holds(Rows(s, 1), "Healing Potion (2)"));
  EXPECT_FALSE(Holds(Rows(s, 5), "Healing Potion (2)")) << "not among the unidentified";
}

TEST_F(SamplePotions, TheCavesElixirsOfMightAreListedUnderRaising) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  GoTo("base_woodcave", 1, 2, 0);  // on the old bones in the skeleton's chamber
  Press(s, kKeyInventory);
  TakeAll();
  EXPECT_TRUE(Holds(Rows(s, 4), "Elixir of Might (2)"));
  EXPECT_TRUE(Holds(Rows(s, 1), "Healing Potion"));
  EXPECT_FALSE(Holds(Rows(s, 5), "Elixir of Might (2)"));
}

// A save made before the potions took the list's names holds them under their former names, which the
// world still defines: they load as saved, without a line, and still drink.
TEST_F(SamplePotions, AnEarlierSavesPotionsLoadAndDrinkUnderTheirFormerNames) {
  SStateGame& s = StartExploring();
  game().currentState = &s;
  SGame& g = game();
  const char* const former[] = {"base_potionhealing", "base_potionresistpoison", "base_potionstrength",
                                "base_elixirmight"};
  for (const char* name : former) {
    const SItemType* type = g.FindItemType(name);
    ASSERT_NE(type, nullptr) << name;
    g.player.AddItems(type, 1);
  }
  ASSERT_TRUE(g.saveManager.WriteSave("earlier.save"));
  ASSERT_TRUE(g.saveManager.LoadSave("earlier.save"));
  g.SwitchState(SGame::kStateGame);
  for (const char* name : former) EXPECT_EQ(g.player.inventory.CountType(g.FindItemType(name)), 1) << name;
  std::ifstream log(driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt");
  const std::string logged{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_EQ(logged.find("no loaded world defines"), std::string::npos) << logged;

  // The former healing potion, among the unidentified, heals as it did.
  g.player.SetHealth(g.player.GetMaxHealth() - 30, false);
  const int32_t health = g.player.health;
  Press(s, kKeyDrink);
  s.potionDialog.OnCommand(SDialogPotion::kCommandFirstTab + 4);
  const auto& rows = s.potionDialog.list.rows;
  const auto row =
      std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.text == "Healing Potion"; });
  ASSERT_NE(row, rows.end());
  s.potionDialog.list.SetSelection(int32_t(row - rows.begin()));
  s.potionDialog.OnCommand(SDialogPotion::kCommandDrink);
  Settle(s);
  EXPECT_EQ(g.player.health, health + 25);
  EXPECT_EQ(g.player.inventory.CountType(g.FindItemType("base_potionhealing")), 0);
}

}  // namespace
