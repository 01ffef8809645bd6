// Enchanting as a player does it with the wharf's kit: the enchanting spell cast from the book on
// the rune sword, a lasting effect and a strike added, the sword's description in the pack, a wand
// refilled by the recharge spell, and a second enchanting cancelled for the mana back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "NewGameOnFoot.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"

namespace {

using OrvaneTest::StateField;

class EnchantPlay : public OrvaneTest::NewGameOnFoot {
 protected:
  const SItemEntry* Find(const char* typeName) {
    const SItemType* type = driver->game()->itemTypes.FindType(typeName);
    const SItemList& pack = driver->game()->player.inventory;
    for (int i = 0; i < pack.Count(); ++i)
      if (pack.GetEntry(i)->type == type) return pack.GetEntry(i);
    return nullptr;
  }
};

TEST_F(EnchantPlay, EnchantASwordRechargeAWandAndCancel) {
  Stand("base_wharf", 3, 2);
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(*driver, "enchant.play")) << run.error;
  SGame& game = *driver->game();
  SPlayer& player = game.player;
  EXPECT_EQ(State().activeDialog, nullptr);

  // The sword holds the lasting skill bonus and the poison strike.
  const SItemEntry* sword = Find("base_runesword");
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(sword->effects, nullptr);
  ASSERT_EQ(sword->effects->entries.Size(), 2);
  const SEnchantment& bonus = *sword->effects->entries[0];
  const SEnchantment& strike = *sword->effects->entries[1];
  EXPECT_EQ(bonus.type, 1);
  EXPECT_EQ(bonus.mode, SEnchantment::kModeWorn);
  EXPECT_EQ(bonus.key, 3) << "heavy weapons";
  EXPECT_EQ(bonus.strength, 1);
  EXPECT_EQ(strike.type, 26);
  EXPECT_EQ(strike.mode, SEnchantment::kModeOnHit);
  // The light wand is full again; the wand of the recharge spell stays one charge down.
  const SItemEntry* light = Find("base_wandlight");
  const SItemEntry* recharging = Find("base_wandrecharging");
  ASSERT_NE(light, nullptr);
  ASSERT_NE(recharging, nullptr);
  EXPECT_EQ(light->value, 5);
  EXPECT_EQ(recharging->value, 2);

  // Mana: the kit, the first cast, before the last cast, during it, after its cancel.
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(StateField(lines[1], "mode"), 15) << "the choice is open";
  const long mana = StateField(lines[2], "mana");
  EXPECT_LT(StateField(lines[3], "mana"), mana);
  EXPECT_EQ(StateField(lines[3], "mode"), 15);
  EXPECT_EQ(StateField(lines[4], "mana"), mana) << "the cancelled spell's mana comes back";
  EXPECT_EQ(StateField(lines[4], "mode"), 1);
  EXPECT_EQ(long(player.mana), mana);
  ExpectShots(
      run, {"enchant_play_choice", "enchant_play_constant", "enchant_play_strike", "enchant_play_editor",
            "enchant_play_success", "enchant_play_sword", "enchant_play_recharged", "enchant_play_refused"});
}

}  // namespace
