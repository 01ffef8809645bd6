/*
 * Exercises the rules of the player record: timed and worn effects, attributes, skills, levels,
 * health, reputation, outfit, movement and marks. The fixture builds a game around one world and
 * resets the player, so a test starts from the reset values and changes fields directly before
 * calling a rule. Results are read from three places: the player's fields, the events queued in
 * the exploration state, and the calls recorded by the fake Steam client. The helpers that collect
 * events and achievements also empty their source, so where they are called decides what a later
 * check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace {

using Strings = std::vector<std::string>;

// A game with its tables, an exploration state taking the queued events, the script-engine manager
// in the game context and a current world.
class PlayerRules : public OrvaneTest::TablesGame {
 protected:
  // The base SetUp comes first because the lines after it use the game. The world has to be
  // current before the closing Reset, which leaves the player unchanged when there is no current
  // world.
  void SetUp() override {
    TablesGame::SetUp();
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->stateGame = std::make_unique<SStateGame>();
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    world.title = "The Base";
    // Copies the four letters without a terminating NUL, so the id has to be read with a length
    // limit.
    std::memcpy(world.id, "base", 4);
    game->currentWorld = &world;
    p().Reset();
  }
  // The static instance pointer is cleared before the object it points to is destroyed. The game
  // likewise lets go of the fixture's world before the base class tears down.
  void TearDown() override {
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    game->currentWorld = nullptr;
    TablesGame::TearDown();
  }

  SPlayer& p() { return game->player; }
  // Returns the live queue by reference, so clearing the result empties the state's own list.
  std::vector<SGameEvent>& events() { return game->stateGame->events; }
  // The texts of the queued events, emptied.
  Strings Texts() {
    Strings texts;
    for (const SGameEvent& event : events()) texts.push_back(event.text);
    events().clear();
    return texts;
  }

  // Steam with the user's values received.
  void StartStats() {
    // The instance is set before the callbacks run, so it is already in place when the user's
    // values arrive.
    stats = std::make_unique<StatsAndAchievements>();
    StatsAndAchievements::instance = stats.get();
    steam.RunCallbacks();
  }
  // The prefix "SetAchievement " is 15 characters long, so substr(15) leaves the achievement's
  // name. All recorded calls are dropped, also those of other kinds; a call straight after
  // StartStats therefore discards the start-up traffic.
  Strings Unlocked() {
    Strings names;
    for (const std::string& call : steam.calls)
      if (call.rfind("SetAchievement ", 0) == 0) names.push_back(call.substr(15));
    steam.calls.clear();
    return names;
  }

  // Owned by the fixture; the game holds just a pointer to it.
  SDungeonWorld world;
  OrvaneTest::FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
};

// ---- Record

TEST_F(PlayerRules, ConstructionResetAndAttach) {
  // The constructor's values differ from those of Reset: health 40 against 100 and race 1 against
  // 2. The two sets are checked separately for that reason.
  SPlayer fresh;
  EXPECT_EQ(fresh.flags, 0x01);
  EXPECT_EQ(fresh.x, 255);
  EXPECT_EQ(fresh.health, 40);
  EXPECT_EQ(fresh.race, 1);
  EXPECT_EQ(fresh.nextLevelExperience, 400u);
  fresh.AttachGame(game.get());
  // Attaching adds the bit 0x10 and keeps 0x01, giving 0x11.
  EXPECT_EQ(fresh.flags, 0x11);

  EXPECT_EQ(p().health, 100);
  EXPECT_EQ(p().gold, 100u);
  EXPECT_EQ(p().attributes[3], 15);
  EXPECT_EQ(p().skills[20], 10);
  EXPECT_EQ(p().skillOrder[5], 6);
  EXPECT_EQ(p().race, 2);
  EXPECT_EQ(p().portrait, "bres_head34");

  // Without a current world nothing changes.
  p().gold = 5;
  // Type 26 is stored under category 23. The effect serves as a witness: it would be gone if the
  // Reset below had done its work.
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 3, 0, 26, 0, nullptr);
  game->currentWorld = nullptr;
  p().Reset();
  EXPECT_EQ(p().gold, 5u);
  EXPECT_EQ(p().effects[23].size(), 1u);
}

// ---- Effects

TEST_F(PlayerRules, EffectsMergeBySourceAndWornItemsAdd) {
  SItemType& potion = AddItemType("base_potion", 8, 0);
  SItemType& other = AddItemType("base_other", 8, 0);
  p().AddEffect(SPlayer::kSourceUsed, &potion, 5, 10, 2, 1, nullptr);
  // The same source kind, item and type again: the entry is extended instead of a second one being
  // stored.
  p().AddEffect(SPlayer::kSourceUsed, &potion, 5, 10, 2, 1, nullptr);
  ASSERT_EQ(p().effects[2].size(), 1u);
  // A timed effect is stored with one minute more than asked for, so 10 became 11.
  EXPECT_EQ(p().effects[2][0]->minutes, 11u);  // a minute added
  // A stronger value replaces both value and duration: 8 for 5, and 30 + 1 = 31 minutes.
  p().AddEffect(SPlayer::kSourceUsed, &potion, 8, 30, 2, 1, nullptr);
  EXPECT_EQ(p().effects[2][0]->value, 8);
  EXPECT_EQ(p().effects[2][0]->minutes, 31u);
  // A weaker value is dropped whole; even its longer duration of 300 minutes does not carry over.
  p().AddEffect(SPlayer::kSourceUsed, &potion, 3, 300, 2, 1, nullptr);
  EXPECT_EQ(p().effects[2][0]->value, 8);
  EXPECT_EQ(p().effects[2][0]->minutes, 31u);
  p().AddEffect(SPlayer::kSourceUsed, &other, 5, 10, 2, 1, nullptr);
  EXPECT_EQ(p().effects[2].size(), 2u);

  SItemType& ring = AddItemType("base_ring", 4, 2);
  // Two identical rings must both count, so worn effects are not merged: 10 + 10 = 20. The total
  // is asked for by category, 3, while the effect was added by type, 5.
  p().AddEffect(SPlayer::kSourceWorn, &ring, 10, 0, 5, 0, nullptr);
  p().AddEffect(SPlayer::kSourceWorn, &ring, 10, 0, 5, 0, nullptr);
  bool changed = false;
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 20);
  EXPECT_TRUE(changed);

  // Types of no category are never stored and remove nothing.
  p().AddEffect(SPlayer::kSourceUsed, &potion, 5, 10, 12, 0, nullptr);
  p().RemoveTimedEffectsOfType(12);
  p().RemoveTimedEffectsOfType(13);
  EXPECT_EQ(p().effects[0].size(), 0u);
  EXPECT_EQ(p().effects[2].size(), 2u);
}

TEST_F(PlayerRules, TotalsFoldAndPresence) {
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 150, 0, 22, 0, nullptr);  // +50 %
  p().AddEffect(SPlayer::kSourceSpell, nullptr, -130, 0, 22, 0, "x");       // -30 %
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 20, 0, 22, 0, "y");
  bool changed = false;
  // Values beyond 100 either way are percentages counted from 100, smaller ones count as they are:
  // 50 - 30 + 20 = 40.
  EXPECT_EQ(p().GetEffectTotal(11, 0, nullptr, changed), 40);
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 7, 0, 28, 0, nullptr);
  p().AddEffect(SPlayer::kSourceSpell, nullptr, 9, 0, 28, 0, nullptr);
  // Category 21 answers whether an effect is present, so 7 and 9 give 1 and not 16.
  EXPECT_EQ(p().GetEffectTotal(21, 0, nullptr, changed), 1);
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 3, 0, 17, 0, "base_cough");
  // In category 9 the text is part of the question: the effect counts for the name it was stored
  // with and for no other.
  EXPECT_EQ(p().GetEffectTotal(9, 0, "base_cough", changed), 3);
  EXPECT_EQ(p().GetEffectTotal(9, 0, "base_plague", changed), 0);
  // Cleared so that a true left by the totals above cannot pass for an answer of the next one.
  changed = false;
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 3, 0, 26, 0, nullptr);
  EXPECT_EQ(p().GetEffectTotal(23, 0, nullptr, changed), 3);
  EXPECT_FALSE(changed);
  EXPECT_EQ(p().GetEffectTotal(0, 0, nullptr, changed), 0);
  EXPECT_EQ(p().GetEffectTotal(25, 0, nullptr, changed), 0);
}

TEST_F(PlayerRules, NoticesOfPoisonAndParalysis) {
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 4, 10, 26, 0, nullptr);
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 5, 10, 26, 0, nullptr);  // already poisoned
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 1, 10, 28, 0, nullptr);
  p().AddEffect(SPlayer::kSourceSpell, nullptr, 1, 10, 28, 0, nullptr);
  // Four effects but two notices: one for the first poison and one for the first paralysis. The
  // second paralysis comes from another source and is still not told.
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].kind, SGameEvent::kMessage);
  EXPECT_EQ(events()[0].sound, "bsnd_click");
}

TEST_F(PlayerRules, TickingRemovalAndDispel) {
  SItemType& ring = AddItemType("base_ring", 4, 2);
  // A duration of 0 means no end and is stored as 0, without the extra minute.
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 10, 0, 5, 0, nullptr);  // no end
  p().AddEffect(SPlayer::kSourceSpell, &ring, 10, 10, 5, 0, nullptr);  // 11 minutes
  p().AddEffect(SPlayer::kSourceWorn, &ring, 10, 0, 5, 0, nullptr);
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 1, 2, 28, 0, nullptr);  // paralysis, 3 minutes
  // Ten minutes end the paralysis of 3 and leave the spell 11 - 10 = 1.
  p().TickEffects(10);
  EXPECT_EQ(p().effects[3].size(), 3u);
  EXPECT_EQ(p().effects[3][1]->minutes, 1u);
  EXPECT_EQ(p().effects[21].size(), 0u);
  EXPECT_EQ(game->stateGame->handSpriteUpdates, 1u);
  // Far past the spell's last minute; the two entries of duration 0, one used and one worn,
  // remain.
  p().TickEffects(1000);
  EXPECT_EQ(p().effects[3].size(), 2u);
  EXPECT_EQ(p().effects[3][0]->minutes, 0u);

  // Dispelling also takes the used effect that has no end, but leaves what comes from worn
  // equipment.
  p().DispelEffects();
  ASSERT_EQ(p().effects[3].size(), 1u);
  EXPECT_EQ(p().effects[3][0]->sourceKind, SPlayer::kSourceWorn);
  EXPECT_EQ(game->stateGame->handSpriteUpdates, 2u);

  // An effect from another source in another category, to show that removal by source leaves it
  // alone.
  p().AddEffect(SPlayer::kSourceMonster, nullptr, 1, 0, 26, 0, nullptr);
  p().RemoveEffectsBySource(SPlayer::kSourceWorn);
  EXPECT_EQ(p().effects[3].size(), 0u);
  EXPECT_EQ(p().effects[23].size(), 1u);
}

TEST_F(PlayerRules, WornEffectsRebuildFromTheActiveSet) {
  SItemType& ring = AddItemType("base_ring", 4, 2);
  ring.effects = std::make_unique<SEnchantmentList>();
  ring.effects->entries.Add(OrvaneTest::Effect(5, 7, SEnchantment::kModeWorn));
  SItemType& sword = AddItemType("base_sword", 1, 1);
  sword.effects = std::make_unique<SEnchantmentList>();
  sword.effects->entries.Add(OrvaneTest::Effect(5, 100, SEnchantment::kModeWorn));
  // Two rings take two inventory entries, 0 and 1, so the sword lands at entry 2.
  p().inventory.AddItems(&ring, 2);
  p().inventory.AddItems(&sword, 1);
  p().equipment[8] = p().inventory.entries[0];
  p().equipment[9] = p().inventory.entries[1];
  // The sword lies in the second weapon set, so it must not count while the first set is active: 7
  // + 7 = 14.
  p().equipmentSetB[5] = p().inventory.entries[2];
  p().ReapplyEquipmentEffects();
  bool changed = false;
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 14);
  // Switching the set changes the totals after the effects are rebuilt. 7 + 7 + 100 = 114 also
  // shows that the rebuild first drops the old worn effects, or the rings would count twice, and
  // that a value of exactly 100 is still a plain amount.
  p().activeWeaponSet = 1;
  p().ReapplyEquipmentEffects();
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 114);
}

TEST_F(PlayerRules, Alcohol) {
  SItemType& ale = AddItemType("base_ale", 7, 0);
  p().attributes[3] = 20;
  // Level 30, not drunk (30 <= 40): strength +4, dexterity -4.
  p().effects[19].push_back(std::make_unique<SPlayerEffect>());
  p().effects[19][0]->value = 130;
  p().effects[19][0]->category = 19;
  EXPECT_FALSE(p().IsDrunk());
  EXPECT_EQ(p().GetAttributeValue(1), 15 + 4);
  EXPECT_EQ(p().GetAttributeValue(2), 15 - 4);
  // Drunk: endurance without alcohol 10, level 30 > 20.
  p().attributes[3] = 10;
  EXPECT_TRUE(p().IsDrunk());
  EXPECT_EQ(p().GetAttributeValue(1), 15 + 4);
  EXPECT_EQ(p().GetAttributeValue(2), 15 - 7);
  p().ClearEffects();

  // Strength 100 changes nothing; endurance 15 (E 15 after its own alcohol): 20 x 60 = 1200 -> 1020 -> 240.
  p().attributes[3] = 15;
  p().AddAlcohol(100, &ale);
  ASSERT_EQ(p().effects[19].size(), 1u);
  EXPECT_EQ(p().effects[19][0]->minutes, 240u);
  EXPECT_EQ(p().GetAttributeValue(1), 15);
  // Strength below 5, or endurance of 100 and more: no effect at all.
  p().AddAlcohol(4, &ale);
  p().attributes[3] = 100;
  p().AddAlcohol(150, &ale);
  EXPECT_EQ(p().effects[19].size(), 1u);
  EXPECT_TRUE(events().empty());
  // Getting drunk is told once.
  p().attributes[3] = 15;
  p().AddAlcohol(200, &ale);
  p().AddAlcohol(200, &ale);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].sound, "bsnd_ambientman4");
}

// ---- Attributes and skills

TEST_F(PlayerRules, AttributesAndSkills) {
  // 3 - 5 would be -2; the value used in play stops at 1.
  p().attributes[1] = 3;
  p().AddEffect(SPlayer::kSourceUsed, nullptr, -5, 0, 2, 1, nullptr);
  EXPECT_EQ(p().GetAttributeValue(1), 1);

  p().attributes[2] = 5;
  // 5 - 20 stops at 1, and the message names the real change of 4, not the 20 asked for.
  p().AddAttributeValue(2, -20, true);
  EXPECT_EQ(p().attributes[2], 1);
  // One call raises by ten at the utmost: 1 + 25 ends at 11. With false as the last argument no
  // message is queued, so the single event below is that of the decrease.
  p().AddAttributeValue(2, 25, false);
  EXPECT_EQ(p().attributes[2], 11);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_NE(events()[0].text.find("decreased by 4"), std::string::npos) << events()[0].text;
  EXPECT_EQ(events()[0].textColour, 2);

  // Practice stops at 255 instead of wrapping to 0: 254, 255, 255.
  p().practice[3] = 254;
  p().PracticeSkill(3);
  p().PracticeSkill(3);
  EXPECT_EQ(p().practice[3], 255);
  // Race decides which skills exist: race 2 cannot practise skill 12, race 1 cannot practise skill
  // 8. A skill closed to the race also reads as 0 and cannot be raised.
  p().PracticeSkill(12);
  EXPECT_EQ(p().practice[12], 0);
  p().race = 1;
  p().PracticeSkill(8);
  p().PracticeSkill(12);
  EXPECT_EQ(p().practice[8], 0);
  EXPECT_EQ(p().practice[12], 1);
  EXPECT_EQ(p().GetSkillValue(8), 0);
  EXPECT_FALSE(p().CanRaiseSkill(8));
  p().race = 2;

  p().skills[5] = 0;
  p().AddSkillValue(5, -3, false);
  EXPECT_EQ(p().skills[5], 0);

  // A very high attribute shows the ceiling of 80 for magic resistance.
  p().attributes[4] = 200;
  int32_t part = 0;
  bool changed = false;
  EXPECT_EQ(p().GetMagicResistance(part, changed), 80);
  // The attribute's share is handed back in part, 20 here. Together with the effect's 90 that
  // makes 110, which is cut to 95.
  p().attributes[3] = 40;
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 90, 0, 15, 0, nullptr);
  EXPECT_EQ(p().GetPoisonResistance(part, changed), 95);
  EXPECT_EQ(part, 20);

  // The first of equal values wins; a listed name that is no skill counts for nothing.
  const std::string keys =
      std::string(game->skills.rows[1].key.name) + ",nothing," + game->skills.rows[20].key.name;
  EXPECT_EQ(p().GetHighestSkill(keys.c_str()), game->skills.rows[1].key.name);
  EXPECT_EQ(p().GetHighestSkill("nothing"), "");
  EXPECT_FATAL_AT(p().GetHighestSkill(nullptr), "Game/SPlayer", 803);
}

TEST_F(PlayerRules, RaisingSpendsPoints) {
  // One point and one raise left: the first call uses up both, so the second is a fatal error and
  // not a silent refusal.
  p().attributePoints = 1;
  p().attributeRaisesLeft[1] = 1;
  EXPECT_EQ(p().RaiseAttribute(1), 1);
  EXPECT_EQ(p().attributes[1], 16);
  EXPECT_FATAL_DETAIL(p().RaiseAttribute(1), OrvaneTest::FatalHead("Game/SPlayer", 611),
                      "Attribute 1 cannot be raised");
  // Three points cover exactly one major skill at 1 and one other at 2.
  p().skillPoints = 3;
  p().skillRaisesLeft[1] = 1;
  p().skillRaisesLeft[20] = 1;
  EXPECT_EQ(p().RaiseSkill(1), 1);   // major
  EXPECT_EQ(p().RaiseSkill(20), 2);  // not major
  EXPECT_EQ(p().skillPoints, 0);
  EXPECT_EQ(p().skills[20], 11);
  EXPECT_FATAL_DETAIL(p().CanRaiseSkill(21), OrvaneTest::FatalHead("Game/SPlayer", 702), "Skill 21");
}

TEST_F(PlayerRules, PracticeRewardTakesTheThreeMostPractised) {
  // Skill 7 leads with 20. Skills 5, 9 and 14 tie at 10 and the lower numbers go first, so 14 is
  // left out and keeps its practice. A chosen skill rises by one and its practice returns to 0.
  for (int s : {2, 5, 9, 14}) p().practice[s] = 10;
  p().practice[7] = 20;
  p().practice[12] = 50;  // excluded
  p().skills[2] = 30;     // at twice its attribute: not raised
  int chosen[3];
  p().PickPractisedSkills(chosen);
  EXPECT_EQ(chosen[0], 7);
  EXPECT_EQ(chosen[1], 5);
  EXPECT_EQ(chosen[2], 9);
  EXPECT_EQ(p().skills[7], 11);
  EXPECT_EQ(p().practice[7], 0);
  EXPECT_EQ(p().practice[14], 10);
}

// ---- Health, mana and levels

TEST_F(PlayerRules, LevelTable) {
  EXPECT_EQ(p().levelTable[30], 4130000);
  EXPECT_EQ(p().levelTable[31], 4570000);
  EXPECT_EQ(p().levelTable[40], 11230000);
  EXPECT_EQ(p().levelTable[99], 215990000);
}

TEST_F(PlayerRules, LevelsRiseDropAndStop) {
  // 390 + 600 = 990 passes two thresholds in one call. Two levels grant 10 attribute and 20 skill
  // points in total and are announced by a single event. Skill 12, closed to race 2, gets no
  // raises.
  p().experience = 390;
  p().AddExperience(600, false);
  EXPECT_EQ(p().level, 3);
  EXPECT_EQ(p().attributePoints, 10);
  EXPECT_EQ(p().skillPoints, 20);
  EXPECT_EQ(p().skillRaisesLeft[12], 0);
  EXPECT_EQ(p().skillRaisesLeft[1], 4);
  EXPECT_EQ(p().nextLevelExperience, 1500u);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].sound, "bsnd_newlevel");
  events().clear();

  // A single call takes away one level at most: with experience 0 the player goes from 3 to 2, and
  // adding 0 makes the next check that drops to 1.
  p().experience = 1000;
  p().RemoveExperience(1000, false);
  EXPECT_EQ(p().experience, 0u);
  EXPECT_EQ(p().level, 2);
  p().AddExperience(0, false);
  EXPECT_EQ(p().level, 1);
  EXPECT_EQ(events().back().sound, "bsnd_loselevel");
  // Regaining it grants nothing until the peak is passed.
  p().AddExperience(1000, false);
  EXPECT_EQ(p().level, 3);
  EXPECT_EQ(p().attributePoints, 10);

  // The loss is limited to what the player has: 200 of the 500 asked for. That amount is both
  // remembered and named in the message.
  p().experience = 200;
  p().savedExperience = 0;
  p().RemoveExperience(500, true);
  EXPECT_EQ(p().savedExperience, 200u);
  const Strings texts = Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("lose 200 experience") != std::string::npos;
  }));

  // Level 99 is the last. The sum 2215990000 fits an unsigned 32-bit number but not a signed one,
  // and it must not lead to another level.
  p().level = 99;
  p().experience = 215990000;
  p().nextLevelExperience = 0xFFFFFFFF;
  p().AddExperience(2000000000, false);
  EXPECT_EQ(p().level, 99);
}

TEST_F(PlayerRules, LevelMessageNamesThePractisedSkills) {
  p().practice[7] = 3;
  p().practice[9] = 2;
  p().AddExperience(400, false);
  ASSERT_EQ(events().size(), 1u);
  const std::string several = events()[0].text;
  // rfind with position 0 compares the start of the text alone, so the heading has to stand first.
  EXPECT_EQ(several.rfind("You have reached level 2!\r-----------------\r", 0), 0u) << several;
  EXPECT_NE(several.find(std::string("\"") + game->skills.GetName(7) + "\" and \"" + game->skills.GetName(9) +
                         "\""),
            std::string::npos)
      << several;
  EXPECT_NE(several.find("\rYou have points"), std::string::npos);
  events().clear();
  // The first level cleared the practice of skills 7 and 9, so skill 20 is the only one to name
  // and the sentence takes its singular form.
  p().practice[20] = 1;
  p().AddExperience(500, false);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_NE(events()[0].text.find(std::string("skill \"") + game->skills.GetName(20) + "\"."),
            std::string::npos)
      << events()[0].text;
}

TEST_F(PlayerRules, PoolsAndGauges) {
  // Even with endurance 0 the maximum does not fall below 4.
  p().attributes[3] = 0;
  EXPECT_EQ(p().GetMaxHealth(), 4);
  p().attributes[3] = 10;
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 10, 0, 5, 0, nullptr);
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 30, 0, 8, 0, nullptr);
  EXPECT_EQ(p().GetMaxHealth(), 50);
  // The same attributes and effects give race 1 a maximum 20 higher than race 2.
  p().race = 1;
  EXPECT_EQ(p().GetMaxHealth(), 70);
  p().race = 2;

  // A loss is told as what was really lost, 30 and not 50. Healing at full health is told as the
  // 10 asked for, though health stays at 50.
  p().health = 30;
  p().AddHealth(-50, true);
  EXPECT_EQ(p().health, 0);
  EXPECT_NE(p().message.find("30"), std::string::npos);
  p().health = 50;
  p().AddHealth(10, true);
  EXPECT_NE(p().message.find("10"), std::string::npos);
  EXPECT_EQ(p().health, 50);
  EXPECT_EQ(game->stateGame->healthPercent, 100);
  EXPECT_EQ(game->stateGame->healthLabel, "50");
  p().SetHealth(-5, false);
  EXPECT_EQ(p().health, 0);
  // Set values are held between 0 and 65535, the range of 16 bits; the maximum of 50 does not
  // limit them.
  p().SetHealth(70000, false);
  EXPECT_EQ(p().health, 65535);
  EXPECT_EQ(game->stateGame->healthLabel, "Health 65535/50");
  // 80 percent for 60 mana corresponds to a maximum of 75.
  p().SetMana(60, false);
  EXPECT_EQ(game->stateGame->manaLabel, "60");
  EXPECT_EQ(game->stateGame->manaPercent, 80);
}

// ---- Fame and crime

TEST_F(PlayerRules, FameTitlesAndCrime) {
  // The values sit on the edges of the titles. A bound belongs to the stronger title on both
  // sides: 20 is already "Respected", and -20 is "Rogue" while -19 is still "Shady".
  const std::pair<int, const char*> titles[] = {{100, "Legend of the Realm"},
                                                {80, "Hero"},
                                                {50, "Champion"},
                                                {20, "Respected"},
                                                {1, "Well Liked"},
                                                {0, "Unknown"},
                                                {-1, "Shady"},
                                                {-19, "Shady"},
                                                {-20, "Rogue"},
                                                {-50, "Outlaw"},
                                                {-80, "Villain"},
                                                {-100, "Scourge of the Realm"}};
  for (const auto& [fame, title] : titles) {
    p().fame = static_cast<int16_t>(fame);
    EXPECT_STREQ(p().GetFameTitle(), title) << fame;
  }
  StartStats();
  Unlocked();
  // 95 + 20 and -90 - 20 are cut to 100 and -100, and reaching either end unlocks its achievement.
  p().fame = 95;
  p().AddFame(20);
  EXPECT_EQ(p().fame, 100);
  p().fame = -90;
  p().AddFame(-20);
  EXPECT_EQ(p().fame, -100);
  EXPECT_EQ(Unlocked(), (Strings{"ReputationMax", "ReputationMin"}));

  // Crime has a ceiling of 1000 and a floor of 0: 30 + 1000 gives 1000, and 20 - 50 gives 0.
  p().crime = 30;
  p().AddCrime(1000);
  EXPECT_EQ(p().crime, 1000u);
  events().clear();
  p().crime = 30;
  p().AddCrime(-10);
  EXPECT_EQ(p().crime, 20u);
  p().AddCrime(-50);
  EXPECT_EQ(p().crime, 0u);
  p().ClearCrime();
  // Messages of successive calls are joined into one event without a separator. ClearCrime adds
  // nothing, because crime was already 0.
  EXPECT_EQ(Texts(), Strings{"Your crimes weigh less.Your crimes are forgotten."});
}

TEST_F(PlayerRules, OutfitRatingAndItsAchievement) {
  SItemType& armour = AddItemType("base_plate", 2, 3);
  armour.workmanship = 30;
  SItemType& ring = AddItemType("base_ring", 4, 2);
  ring.workmanship = 20;
  p().inventory.AddItems(&armour, 1);
  p().inventory.AddItems(&ring, 1);
  p().equipment[4] = p().inventory.entries[0];
  p().equipment[8] = p().inventory.entries[1];
  p().inventory.entries[0]->value = 500;  // half its condition, rounded up: 16
  bool changed = false;
  // The armour's slot weighs 20 and the ring's 8: (320 + 160) / 10 = 48. At the lower condition
  // below it is (240 + 160) / 10 = 40.
  EXPECT_EQ(p().GetOutfitRating(changed), (16 * 20 + 20 * 8) / 10);
  EXPECT_FALSE(changed);
  p().inventory.entries[0]->value = 400;  // 12
  EXPECT_EQ(p().GetOutfitRating(changed), (12 * 20 + 20 * 8) / 10);
  EXPECT_FALSE(changed);

  StartStats();
  Unlocked();
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 50, 10, 58, 0, nullptr);  // 40 + 50 = 90
  EXPECT_EQ(Unlocked(), Strings{});
  // A different source, so it adds to the 50 instead of merging: 91. The achievement needs more
  // than 90.
  p().AddEffect(SPlayer::kSourceSpell, &armour, 1, 10, 58, 0, nullptr);
  EXPECT_EQ(Unlocked(), Strings{"ALaMode"});
  p().AddAlcohol(150, &ring);  // level 50 takes half
  // Half of 91 in whole numbers is 45, which leaves 46.
  EXPECT_EQ(p().GetOutfitRating(changed), 91 - 45);
  EXPECT_TRUE(changed);
}

TEST_F(PlayerRules, ARaisedEffectRatesTheOutfitToo) {
  StartStats();
  Unlocked();
  // No outfit is worn, so the rating is the effect alone. The merge that lifts it from 90 to 91
  // has to trigger the rating just as a new entry does.
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 90, 10, 58, 0, nullptr);
  EXPECT_EQ(Unlocked(), Strings{});
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 91, 10, 58, 0, nullptr);  // merges into the 90
  ASSERT_EQ(p().effects[SPlayer::kCategoryWorkmanship].size(), 1u);
  EXPECT_EQ(Unlocked(), Strings{"ALaMode"});
}

TEST_F(PlayerRules, AttributeAchievements) {
  StartStats();
  Unlocked();
  // The achievement comes at 40, and suppressing the message does not suppress it.
  p().attributes[3] = 39;
  p().AddAttributeValue(3, 1, false);
  EXPECT_EQ(Unlocked(), Strings{"ToughAsNails"});
}

TEST_F(PlayerRules, MessagesFollowTheContext) {
  game->engineManager->callContextKind = SEngineManager::kContextGame;
  // With no crime to clear nothing is told, so the one text below belongs to the second call.
  p().ClearCrime();
  p().crime = 5;
  p().ClearCrime();
  EXPECT_EQ(Texts(), Strings{"Your crimes are forgotten."});
  // In a cut-scene nothing shows.
  game->engineManager->callContextKind = 3;
  p().AddFame(1);
  EXPECT_TRUE(events().empty());
}

// ---- Moves and marks

TEST_F(PlayerRules, MovesQueueEvents) {
  p().Turn("south");
  // An empty or null direction still queues a turn, with facing 0; that is why five events are
  // expected.
  p().Turn("");
  p().Turn(nullptr);
  p().MovePos(4, 9);
  p().MoveBack();
  ASSERT_EQ(events().size(), 5u);
  EXPECT_EQ(events()[0].kind, SGameEvent::kTurn);
  EXPECT_EQ(events()[0].facing, 2);
  EXPECT_EQ(events()[1].facing, 0);
  EXPECT_EQ(events()[3].kind, SGameEvent::kMoveTo);
  EXPECT_EQ(events()[3].y, 9);
  EXPECT_EQ(events()[4].kind, SGameEvent::kStepBack);
  events().clear();

  // Going back by ship does nothing while the player is in the base world.
  p().MoveByShip("expback", "anything");
  EXPECT_TRUE(events().empty());
  SDungeonWorld isle;
  std::memcpy(isle.id, "isle", 4);
  isle.startLocation = 2;
  game->currentWorld = &isle;
  // "expback" is resolved by the world's start location, here 2 for "base_city2", and brings its
  // own text. Any other target and text pass through unchanged.
  p().MoveByShip("expback", "anything");
  p().MoveByShip("isle_port", "Off we go");
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].kind, SGameEvent::kShipTravel);
  EXPECT_EQ(events()[0].target, "base_city2");
  EXPECT_NE(events()[0].text, "anything");
  EXPECT_EQ(events()[1].target, "isle_port");
  EXPECT_EQ(events()[1].text, "Off we go");
  game->currentWorld = &world;

  game->stateGame->cellX = 20;
  game->stateGame->cellY = 13;
  game->viewRadius = 7;
  EXPECT_EQ(p().GetPosX(), 20);
  // On a map with the flag 0x80 the cell includes the margin of the view radius, which is taken
  // off: 20 - 7 = 13 and 13 - 7 = 6. Without a map the cell is returned as it is.
  SDungeonMap tile;
  tile.flags = 0x80;
  game->stateGame->map = &tile;
  EXPECT_EQ(p().GetPosX(), 13);
  EXPECT_EQ(p().GetPosY(), 6);
  // The map is a local of the test, so the state must not keep pointing to it.
  game->stateGame->map = nullptr;
}

TEST_F(PlayerRules, MarkSlotsGrowOnly) {
  // The order matters: falling from 14 to 4 keeps the two slots already there. The numbers match
  // one slot for every five points, 14 / 5 = 2 and 25 / 5 = 5.
  for (const auto& [intelligence, slots] : {std::pair{14, 2u}, {4, 2u}, {25, 5u}}) {
    p().attributes[4] = static_cast<uint16_t>(intelligence);
    p().UpdateMarkSlots();
    EXPECT_EQ(p().marks.size(), slots) << intelligence;
  }
  // A new player with intelligence 4 shows the minimum of one slot, which the grown list above
  // would hide. An unused slot carries the name "-".
  SPlayer fresh;
  fresh.attributes[4] = 4;
  fresh.UpdateMarkSlots();
  EXPECT_EQ(fresh.marks.size(), 1u);
  EXPECT_EQ(fresh.marks[0]->worldName, "-");

  SDungeonMap map;
  map.name = "base_s0804";
  map.title = "Village";
  // Slots count from 0, so 4 is the last of five and 5 is a fatal error.
  p().SetMark(4, world, map, 11, 17, 2);
  EXPECT_EQ(p().marks[4]->worldId, "base");
  EXPECT_EQ(p().marks[4]->worldName, "The Base");
  EXPECT_EQ(p().marks[4]->mapTitle, "Village");
  EXPECT_FATAL_DETAIL(p().SetMark(5, world, map, 1, 1, 0), OrvaneTest::FatalHead("Game/SPlayer", 1402),
                      "Mark slot 5 of 5");
}

}  // namespace
