// Illness shows its damage as timed damage, never as poison: the portrait keeps its colour.
#include <gtest/gtest.h>

#include <memory>

#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SEnchantment.h"
#include "States/SFpsAction.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

using IllnessDamage = OrvaneTest::SampleGameTest;

// The effect of strength -2 is worth 2 points a minute, so one minute must show 2 and one hour 60
// x 2 = 120, reported as one total. The newest indicator of kind 7 is read for each case, with
// poison expected to stay 0.
TEST_F(IllnessDamage, ShowsAsTimedDamageByTheMinuteAndOverHours) {
  SStateGame& s = StartExploring();
  SGame& g = game();
  SDiseaseType fever;
  auto damage = std::make_unique<SEnchantment>();
  damage->type = 25;
  damage->strength = -2;
  fever.effects.entries.Add(std::move(damage));
  // The list keeps the address of the local fever, which is why it is emptied again before the
  // test ends.
  g.player.diseases.push_back(&fever);
  g.player.SetHealth(g.player.GetMaxHealth(), false);
  auto lastIndicator = [&]() -> const SFpsAction* {
    for (auto it = s.fpsActions.rbegin(); it != s.fpsActions.rend(); ++it)
      if ((*it)->kind == 7) return it->get();
    return nullptr;
  };
  struct Case {
    const char* what;
    int32_t hours;  // 0: one minute
    int32_t damage;
  };
  const Case cases[] = {{"a minute", 0, 2}, {"an hour", 1, 120}};
  for (const Case& c : cases) {
    // Without this, an indicator left by the minute case could be taken for the hour's.
    s.fpsActions.clear();
    if (c.hours == 0)
      s.AdvanceMinute();
    else
      s.AdvanceHours(c.hours);
    const SFpsAction* shown = lastIndicator();
    ASSERT_NE(shown, nullptr) << c.what;
    EXPECT_EQ(shown->damage, c.damage) << c.what;
    EXPECT_EQ(shown->direction, -1) << c.what;
    EXPECT_EQ(shown->poison, 0) << c.what << ": no poison overlay for an illness";
  }
  g.player.diseases.clear();
}

}  // namespace
