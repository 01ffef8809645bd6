// Magic and missiles played through the window's input: a healing spell from the spellbook, the
// trapped door's fireball, a rock thrower's missile and a fire mage's bolt in flight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/SMessageBox.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

constexpr int32_t kEast = 1;

class MagicPlayTest : public SampleGameTest {
 protected:
  // Plays script lines ("@STATES@" names the state file); the state lines written so far.
  std::vector<std::string> Play(std::string text) {
    return PlayLines(*driver, out, std::move(text), "magic");
  }
  // Plays frames one at a time until `done` holds; false when `frames` pass first.
  template <typename Done>
  bool PlayUntil(Done done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Play("wait 1\n");
    }
    return done();
  }
  // A monster of the type `ahead` cells in front of the player, drawn in its cell.
  SMonster* Spawn(SStateGame& s, const char* typeName, int32_t ahead, int32_t direction) {
    return PlaceNewMonster(s, typeName, s.cellX + ahead * SStateGame::kDirectionOffsets[direction][0],
                           s.cellY + ahead * SStateGame::kDirectionOffsets[direction][1]);
  }
  // The monster's flight of a kind (2 a missile, 6 a spell) once it has left the shooter's cell
  // and is `cells` cells from the player; null until then.
  static const SFpsAction* FlightAt(const SStateGame& s, uint8_t kind, int32_t cells) {
    for (const auto& action : s.fpsActions)
      if (action->kind == kind && action->byPlayer == 0 &&
          std::abs(action->cellX - s.cellX) + std::abs(action->cellY - s.cellY) == cells)
        return action.get();
    return nullptr;
  }

  TempDir out{"orvane-magic-"};
};

// C opens the spellbook on the known spells, the healing spell first; the use key casts it: the
// gesture, then the spell's picture over the portrait; its mana and a minute are spent.
TEST_F(MagicPlayTest, TheHealingSpellFromTheSpellbook) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_d1", 19, 8, 0);
  SPlayer& player = game().player;
  player.SetHealth(player.GetMaxHealth() / 2, false);
  std::vector<std::string> lines = Play("wait 2\nstate @STATES@\nkey C\nwait 5\nstate @STATES@\n");
  EXPECT_EQ(StateField(lines.back(), "mode"), 6) << "the spellbook";
  lines = Play("key Return\nwait 2\n");
  ASSERT_TRUE(PlayUntil([&] { return s.portrait.overlay != nullptr; }, 100)) << "the portrait effect";
  ASSERT_TRUE(PlayUntil([&] { return !s.IsBusy() && s.fpsActions.empty(); }, 300));
  lines = Play("state @STATES@\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(StateField(lines[1], "mode"), 6) << lines[1];
  EXPECT_EQ(StateField(lines[2], "mode"), 1) << lines[2];
  const SSpell* spell = game().spells.Find("base_spellcurelightwounds");
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(StateField(lines[2], "mana"), StateField(lines[0], "mana") - spell->GetManaCost(game()));
  EXPECT_EQ(StateField(lines[2], "minutes"), StateField(lines[0], "minutes") + 1);
  EXPECT_GT(StateField(lines[2], "health"), StateField(lines[0], "health"));
}

// Space on the trapped door: the player notices the trap and is asked; Open sets it off, and the
// fireball bursts in the player's face.
TEST_F(MagicPlayTest, OpeningTheTrappedDoorSetsOffItsFireball) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  GoTo("base_d1", 1, 10, 3);
  SPlayer& player = game().player;
  player.SetHealth(player.GetMaxHealth(), false);
  std::vector<std::string> lines = Play("wait 2\nstate @STATES@\nkey Space\nwait 10\nstate @STATES@\n");
  EXPECT_EQ(StateField(lines.back(), "mode"), 9) << "the lock question";
  ASSERT_EQ(s.activeDialog, &s.messageBox);
  const auto button = [&](int32_t flag) -> const SCtrl* {
    for (int i = 0; i < SMessageBox::kButtonCount; ++i)
      if (s.messageBox.buttonFlags[i] == flag && (s.messageBox.buttonMask & flag) != 0)
        return &s.messageBox.buttons[i];
    return nullptr;
  };
  const SCtrl* open = button(SMessageBox::kOpen);
  const SCtrl* disarm = button(SMessageBox::kDisarm);
  ASSERT_NE(open, nullptr);
  EXPECT_NE(disarm, nullptr);
  Click(*open);
  ASSERT_TRUE(PlayUntil([&] { return !s.fpsActions.empty() && s.fpsActions.back()->kind == 5; }, 60))
      << "the burst";
  ASSERT_TRUE(PlayUntil([&] { return !s.IsBusy() && s.fpsActions.empty(); }, 300));
  lines = Play("wait 30\nstate @STATES@\n");
  EXPECT_LT(StateField(lines.back(), "health"), StateField(lines[0], "health")) << "the fire burns";
  EXPECT_EQ(StateField(lines.back(), "mode"), 1);
}

// A rock thrower four cells east of the player throws when the player's swing at the air gives it
// its turn; it and its missile are drawn on the way. A fire mage in its place casts its fire bolt,
// drawn in flight.
TEST_F(MagicPlayTest, AThrownRockAndAFireBoltInFlight) {
  const struct {
    const char* type;
    uint8_t kind;
    const char* golden;
  } cases[] = {{"base_rockthrower", 2, "magic_missile_in_flight_1920x1080"},
               {"base_firemage", 6, "magic_spell_in_flight_1920x1080"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SStateGame& s = StartExploring(1920, 1080);
    game().currentState = &s;
    GoTo("base_d1", 1, 3, 3);
    SPlayer& player = game().player;
    player.SetHealth(player.GetMaxHealth(), false);
    SMonster* shooter = Spawn(s, c.type, 4, kEast);
    ASSERT_NE(shooter, nullptr);
    // Monsters take their turns as the player acts: a swing at the air gives the shooter its turn.
    bool flying = false;
    for (int swing = 0; swing < 6 && !flying; ++swing) {
      Play("key Left Shift\nwait 1\n");
      flying = PlayUntil([&] { return FlightAt(s, c.kind, 2) != nullptr; }, 80);
    }
    ASSERT_TRUE(flying) << "a flight";
    if (c.golden != nullptr) {
      EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), c.golden));
    }
  }
}

}  // namespace
}  // namespace OrvaneTest
