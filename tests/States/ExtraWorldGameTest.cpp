// The sample's extra world in a running game: opened after the packages with every new game, and
// living through the same days as the world the player stands in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class ExtraWorldGame : public OrvaneTest::SampleGameTest {};

TEST_F(ExtraWorldGame, ANewGameOpensTheListedWorldAfterThePackages) {
  StartExploring();
  std::vector<std::string> ids;
  for (const auto& world : game().worldList.worlds) ids.push_back(std::string(world->id, 4));
  EXPECT_EQ(ids, (std::vector<std::string>{"bsnd", "bres", "base", "isle"}));
  ASSERT_NE(game().currentWorld, nullptr);
  EXPECT_EQ(std::string(game().currentWorld->id, 4), "base") << "the game begins in the base world";
  EXPECT_NE(game().worldList.FindMap("isle_cove"), nullptr);
}

// What an entry marked as done for the day (0x80) did may happen again the next day, in every loaded
// world, not only the one the player stands in.
TEST_F(ExtraWorldGame, ANewDayClearsTheDayMarksOfEveryLoadedWorld) {
  SStateGame& s = StartExploring();
  SDungeonWorld* isle = game().worldList.FindWorld("isle");
  ASSERT_NE(isle, nullptr);
  ASSERT_NE(game().currentWorld, isle);
  SMapEntry* nest = isle->FindEntry("isle_cove_nest", nullptr);
  SMapEntry* stairs = game().currentWorld->FindEntry("base_s0804_stairs", nullptr);
  ASSERT_TRUE(nest != nullptr && stairs != nullptr);
  const uint8_t nestFlags = nest->flags;
  const uint8_t stairsFlags = stairs->flags;

  struct Way {
    const char* name;
    void (*pass)(SStateGame&);
  };
  const Way ways[] = {
      {"a minute over midnight", [](SStateGame& state) { state.AdvanceMinute(); }},
      {"hours", [](SStateGame& state) { state.AdvanceHours(1); }},
      {"passed time", [](SStateGame& state) { state.PassTime(0, 0, 1); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    s.gameMinutes = 3 * 1440 - 1;
    nest->flags = uint8_t(nestFlags | 0x80);
    stairs->flags = uint8_t(stairsFlags | 0x80);
    way.pass(s);
    EXPECT_EQ(nest->flags, nestFlags) << "the isle's entry";
    EXPECT_EQ(stairs->flags, stairsFlags) << "the base world's entry";
  }
  // Within the day the marks stay.
  s.gameMinutes = 3 * 1440 + 10;
  nest->flags = uint8_t(nestFlags | 0x80);
  s.AdvanceMinute();
  EXPECT_EQ(nest->flags, nestFlags | 0x80);
}

}  // namespace
