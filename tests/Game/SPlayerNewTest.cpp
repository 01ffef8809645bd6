/*
 * Creates characters through NewCharacter and checks the kit, skills, clock and start program that
 * race and major skills lead to. The fixture registers the base world and the item types first,
 * because the new character is fitted out from them. Make then clears the player, sets the clock
 * to noon, writes the choices into the creation state and starts the creation, so a test can build
 * one character after another. The last test leaves characters aside and checks how the engine
 * manager moves the clock to a given time of day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "support/FatalHook.h"

namespace {

// A game with the creation state's choices, the base world loaded and the kit's item types.
class NewCharacter : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->races.Init(game.get());
    game->stateGame = std::make_unique<SStateGame>();
    game->stateGenerate = std::make_unique<SStateGenerate>();
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    auto base = std::make_unique<SDungeonWorld>();
    std::memcpy(base->id, "base", 4);
    // The list takes ownership. No current world is set here, since NewCharacter has to find the
    // base world by itself.
    game->worldList.AddWorld(std::move(base));
    game->player.Reset();

    for (const char* name : {"base_shield_woodenround", "base_shield_smallwooden"}) Type(name, 3, 1);
    Type("base_weap_shortswordcheap", 1, 1);
    Type("base_weap_greatcudgel2", 1, 3);
    Type("base_weap_dirkcheap", 1, 1);
    Type("base_weap_shortbowcheap", 1, 9);
    Type("base_quiver_cheap", 1, 11);
    Type("base_mail_frayedleather", 3, 3);
    Type("base_mail_scalecheap", 2, 3);
    Type("base_boots_fur", 3, 6);
    Type("base_robe_clothcape", 3, 7);
    Type("base_money_100", 10, 1).price = 100;
    // Its companion base_race_seiry_start is left out on purpose, which shows that the kit passes
    // over an item the game does not have.
    Type("base_race_seiry_book", 5, 1);
    Type("base_phealsmall", 8, 1);
  }

  SItemType& Type(const char* name, uint8_t itemClass, uint8_t subclass, uint8_t level = 0, uint8_t flags = 0) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName(name);
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->level = level;
    type->frequency = 3;
    type->flags = flags;
    type->game = game.get();
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }
  SPlayer& p() { return game->player; }
  // Gives an empty string for an empty slot, so the tables can write "" for nothing worn.
  const char* Worn(int slot) const {
    const SItemEntry* entry = game->player.equipment[slot];
    return entry != nullptr ? entry->type->name.name : "";
  }
  void Make(int32_t race, std::initializer_list<int> majors) {
    // Without the reset, gold and items of the character before would be counted again.
    game->player.Reset();
    // NewCharacter moves the clock forward from here, so the start times hold only when it begins
    // at noon.
    game->stateGame->gameMinutes = 12 * 60;  // noon of day 1
    game->stateGenerate->race = race;
    std::copy(majors.begin(), majors.end(), game->stateGenerate->skills);
    game->player.NewCharacter();
  }
};

TEST_F(NewCharacter, TheKitFollowsTheMajorSkills) {
  struct Case {
    int32_t race;
    std::initializer_list<int> majors;
    uint32_t gold;
    const char* mainHand;
    const char* offHand;
    const char* body;
    const char* quiver;
    const char* cloak;
    int32_t dirks;
  } cases[] = {
      // Block with accuracy: the bow in the hand, the round shield in the pack.
      {3, {1, 7, 10, 14, 16, 20}, 600, "base_weap_shortbowcheap", "", "", "base_quiver_cheap", "base_robe_clothcape", 0},
      // Light weapon with dual wield: the sword off hand, no dirk, the cudgel in the main hand.
      {2, {4, 2, 5, 6, 15, 17}, 700, "base_weap_greatcudgel2", "base_weap_shortswordcheap", "base_mail_scalecheap", "",
       "", 0},
      // Dual wield alone: the dirk; with heavy weapon the cudgel of that row.
      {4, {4, 3, 5, 9, 11, 13}, 500, "base_weap_greatcudgel2", "base_weap_dirkcheap", "base_mail_frayedleather", "",
       "", 1},
      // Neither block nor dual wield: the small wooden shield.
      {5, {2, 8, 9, 11, 13, 18}, 500, "base_weap_shortswordcheap", "base_shield_smallwooden", "", "", "", 0},
      // Block alone: the round shield is worn.
      {0, {1, 3, 8, 9, 11, 13}, 500, "base_weap_greatcudgel2", "base_shield_woodenround", "", "", "", 0},
  };
  // The kit depends on combinations of skills, so each row stands for one of them and the whole
  // outfit is compared, including the slots that must stay empty.
  for (const Case& c : cases) {
    Make(c.race, c.majors);
    const std::string label = "race " + std::to_string(c.race);
    EXPECT_EQ(p().gold, c.gold) << label;
    EXPECT_STREQ(Worn(SPlayer::kMainHandSlot), c.mainHand) << label;
    EXPECT_STREQ(Worn(SPlayer::kOffHandSlot), c.offHand) << label;
    EXPECT_STREQ(Worn(4), c.body) << label;
    EXPECT_STREQ(Worn(SPlayer::kQuiverSlot), c.quiver) << label;
    EXPECT_STREQ(Worn(2), c.cloak) << label;
    EXPECT_STREQ(Worn(11), "base_boots_fur") << label;
    // Worn pieces are counted too: in the third case the single dirk is the one in the off hand.
    EXPECT_EQ(p().CountItems("base_weap_dirkcheap"), c.dirks) << label;
    for (int attribute = 1; attribute <= SPlayer::kAttributeCount; ++attribute)
      EXPECT_EQ(p().attributes[attribute], 15) << label;
    for (int skill = 1; skill <= SPlayer::kSkillCount; ++skill) {
      const bool major = std::find(c.majors.begin(), c.majors.end(), skill) != c.majors.end();
      const int value = p().skills[skill];
      // Asked first, because the excluded skill stays at 0 even if it is listed as a major one.
      // The others start at 15 to 19 as a major and at 10 to 14 otherwise.
      if (skill == p().ExcludedSkill()) {
        EXPECT_EQ(value, 0) << label;
      } else if (major) {
        EXPECT_TRUE(value >= 15 && value <= 19) << label << " skill " << skill << " " << value;
      } else {
        EXPECT_TRUE(value >= 10 && value <= 14) << label << " skill " << skill << " " << value;
      }
    }
    // The chosen skills come first in the order, just as they were picked.
    EXPECT_TRUE(std::equal(c.majors.begin(), c.majors.end(), p().skillOrder)) << label;
    EXPECT_EQ(p().health, p().GetMaxHealth()) << label;
    EXPECT_EQ(game->currentWorld, game->worldList.FindWorld("base")) << label;
  }
  // The round shield of the first case stayed in the pack.
  Make(3, {1, 7, 10, 14, 16, 20});
  EXPECT_EQ(p().CountItems("base_shield_woodenround"), 1);
  EXPECT_EQ(p().CountItems("base_race_seiry_book"), 1);
  EXPECT_EQ(p().CountItems("base_race_seiry_start"), 0) << "not in this world";
  EXPECT_EQ(p().CountItems("base_phealsmall"), 2);
}

TEST_F(NewCharacter, StartTimeAndProgramByRace) {
  // Race 0 keeps the noon it was given and has no start program. The others are moved forward to
  // their hour, which for race 1 means 120 minutes into the next day, 1560 in all.
  struct Case {
    int32_t race;
    uint32_t minutes;  // of the day
    const char* program;
  } cases[] = {{0, 12 * 60, ""},
               {1, 2 * 60, "base_startgamerasvim"},
               {2, 15 * 60, "base_startgameetherim"},
               {3, 23 * 60 + 30, "base_startgameseiry"},
               {4, 15 * 60, "base_startgamederth"},
               {5, 15 * 60, "base_startgamenogur"}};
  for (const Case& c : cases) {
    Make(c.race, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(game->stateGame->gameMinutes % 1440, c.minutes) << c.race;
    EXPECT_EQ(game->stateGame->gameMinutes < 1440, c.race != 1) << "two at night is the next day";
    EXPECT_EQ(p().startGameProgram, c.program) << c.race;
  }
  // A race beyond 5 ends in a fatal error instead of a character without a kit.
  game->stateGenerate->race = 6;
  EXPECT_FATAL(p().NewCharacter(), OrvaneTest::FatalHead("Game/SPlayer", 2101));
}

// With one type of each kind on offer the random draws can only give that type, so the counts of
// four are certain. The flag 8 on the rotten meat keeps it from race 2 and makes it the food of
// race 1.
TEST_F(NewCharacter, FoodOnlyOfTheKindTheRaceTakes) {
  Type("base_bread", 14, 1, 1);
  Type("base_water", 14, 2, 1);
  Type("base_rottenmeat", 14, 1, 1, 8);
  // Set by hand because the tables are built before Make runs, and so before NewCharacter chooses
  // the world.
  game->currentWorld = game->worldList.FindWorld("base");
  game->itemTypes.BuildRandomTables();
  Make(2, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(p().CountItems("base_bread"), 4);
  EXPECT_EQ(p().CountItems("base_water"), 4);
  EXPECT_EQ(p().CountItems("base_rottenmeat"), 0);
  // The undead find food of their own but no water: the draw ends without it.
  Make(1, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(p().CountItems("base_rottenmeat"), 4);
  EXPECT_EQ(p().CountItems("base_bread") + p().CountItems("base_water"), 0);
}

TEST_F(NewCharacter, PassingTimeToAClockTime) {
  SEngineManager& manager = *game->engineManager;
  // From 10:30 the clock only goes forward: 9:45 in the morning is 23 hours and 15 minutes away,
  // while 10:30 itself takes no time. Without a suffix "700" means seven in the evening. "12am" is
  // midnight and "12pm" noon. A lone "7" and the hour 13 are not accepted and leave the clock
  // alone.
  struct Case {
    const char* time;
    uint32_t passed;
  } cases[] = {{"945am", 23 * 60 + 15}, {"1030am", 0}, {"11pm", 12 * 60 + 30}, {"700", 8 * 60 + 30},
               {"12am", 13 * 60 + 30},  {"12pm", 90}, {"7", 0},        {"1300pm", 0}};
  for (const Case& c : cases) {
    game->stateGame->gameMinutes = 10 * 60 + 30;
    manager.PassTimeTo(c.time);
    EXPECT_EQ(game->stateGame->gameMinutes - (10 * 60 + 30), c.passed) << c.time;
  }
  // A null time must simply be survived; no result is compared.
  manager.PassTimeTo(nullptr);
}

}  // namespace
