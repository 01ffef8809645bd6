// Things that fly and take time in the sample dungeon: the player's arrows and bolts, monsters'
// missiles, spell missiles, the casting gesture, waves rolling along a line, monster steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSound.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "hss/hssSound.h"
#include "support/SampleGameTest.h"

namespace {

// Direction numbers in the scheme of DirectionOfAngle. East is rising cellX and subX, west is
// falling; OpenLine checks that the player really faces kEast, because the tests place everything
// at cellX + i on the player's row.
constexpr int32_t kEast = 1;
constexpr int32_t kWest = 3;

// Each test calls OpenLine first, since it moves the player, empties the row and finds the wall
// object that WallAt needs. The tests then start an action directly on the state and read
// fpsActions, the list in which flights, gestures, waves and portrait effects all run.
class Flights : public OrvaneTest::SampleGameTest {
 protected:
  // The player in the first dungeon level facing east with `cells` cells ahead cleared of objects and
  // occupants, so each test lays out its own line.
  SStateGame& OpenLine(int32_t cells = 9) {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 1, 3, 3);
    EXPECT_EQ(int32_t(DirectionOfAngle(s.facing)), kEast);
    // The loop includes the player's own cell, i = 0, which loses its occupants but keeps its
    // object. With the default of 9 it covers cellX to cellX + 9, one cell more than a missile's
    // range of eight.
    for (int32_t i = 0; i <= cells; ++i) {
      SMapCell* cell = s.GetCell(s.cellX + i, s.cellY);
      if (cell == nullptr) continue;
      if (i > 0) cell->section3Object = SMapCell::kNone;
      cell->occupantSlots = 0;
    }
    // Takes the first object of kind 5 and keeps its table index, the number a cell's
    // section3Object holds. The test on wall ends the search at the first match and skips it when
    // an index is already known.
    for (int i = 0; i < SGame::mapObjectTable->objects.Size() && wall < 0; ++i)
      if (SGame::mapObjectTable->objects[i]->kind == 5) wall = i;
    EXPECT_GE(wall, 0) << "the sample world has walls";
    return s;
  }
  // Needs the index found by OpenLine, and a cell that exists at that distance. OpenLine clears
  // only the object of a cell, so the entry is reset here too; otherwise the wall could be paired
  // with the entry of whatever stood there before.
  void WallAt(SStateGame& s, int32_t ahead) {
    SMapCell* cell = s.GetCell(s.cellX + ahead, s.cellY);
    cell->section3Object = uint16_t(wall);
    cell->section3Entry = 0;
  }
  // Frames of 10 ms until no first-person action is left, at most `limit` ms.
  void RunActions(SStateGame& s, uint32_t limit = 6000) {
    // The limit counts simulated time: 6000 ms are at most 600 frames, so an action that never
    // ends fails the test instead of hanging it.
    for (uint32_t t = 0; t < limit && !s.fpsActions.empty(); t += 10) Frame(10);
  }
  // -1 means not found yet, and is also what keeps the search in OpenLine going.
  int wall = -1;
};

// The player's missile from a bow or a crossbow, with a stack of ammunition in the quiver.
TEST_F(Flights, ArrowsDriftTowardsTheirLineBoltsFlyStraightAndNeitherPassesEightCells) {
  struct Case {
    const char* what;
    bool crossbow;
    int32_t wallAt;  // 0: an open line
    // With a wall this is the wall's own cell, as the missile is still seen there. On an open line
    // it is the range limit, not the last cell observed.
    int32_t lastCell;
  };
  const Case cases[] = {
      {"an arrow down an open line", false, 0, 8},
      {"a bolt down an open line", true, 0, 8},
      {"an arrow into a wall three cells off", false, 3, 3},
      {"a bolt into the wall in front", true, 1, 1},
  };
  SStateGame& s = OpenLine();
  SPlayer& player = game().player;
  SItemType ammunition;
  ammunition.itemClass = SItemType::kClassWeapon;
  ammunition.className = "bres_quiver";
  SItemEntry* stack = player.AddItems(&ammunition, 1);
  ASSERT_NE(stack, nullptr);
  player.equipment[SPlayer::kQuiverSlot] = stack;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wall of the previous case has to go, or it would stop this case's missile early.
    for (int32_t i = 1; i <= 9; ++i) s.GetCell(s.cellX + i, s.cellY)->section3Object = SMapCell::kNone;
    if (c.wallAt != 0) WallAt(s, c.wallAt);
    // The ammunition has to suit the weapon: 13 goes with the crossbow, 11 with the bow. The stack
    // is refilled to 5 for each case so that one shot leaves exactly 4.
    ammunition.subclass = c.crossbow ? 13 : 11;
    stack->value = 5;
    SFpsAction swing;
    swing.bow = c.crossbow ? 0 : 1;
    swing.crossbow = c.crossbow ? 1 : 0;
    s.LaunchPlayerMissile(swing);
    ASSERT_EQ(s.fpsActions.size(), 1u);
    EXPECT_EQ(stack->value, 4) << "one shot leaves the stack";
    const SFpsAction& a = *s.fpsActions[0];
    // Facing east, the side of the bow hand is south.
    int32_t aside = a.subY - 0x8000;
    // 0x8000 is the middle of a cell, so a bolt starts on the line and an arrow 20384 to its
    // south. The loop then allows the arrow to keep its offset or lose 512 in a tick, for example
    // 20384 to 19872, but never to jump or drift outwards.
    EXPECT_EQ(aside, c.crossbow ? 0 : 20384);
    int32_t farthest = 0;
    bool drawn = false;
    for (int tick = 0; tick < 100 && !s.fpsActions.empty(); ++tick) {
      s.TickFpsActions();
      // The tick that ends the flight also removes the action, so the list must be checked again
      // before its first element is read.
      if (s.fpsActions.empty()) break;
      const SFpsAction& f = *s.fpsActions[0];
      farthest = std::max(farthest, f.cellX - s.cellX);
      if (const ViewCell* view = s.ViewCellAt(f.cellX, f.cellY)) drawn = drawn || view->occupantImage[0] != 0;
      const int32_t now = f.subY - 0x8000;
      if (c.crossbow)
        EXPECT_EQ(now, 0);
      else
        EXPECT_TRUE(now == aside || now == aside - 512) << now << " after " << aside;
      aside = now;
    }
    EXPECT_TRUE(s.fpsActions.empty());
    // On an open line the flight is removed by the tick that would bring it to the eighth cell,
    // and the loop breaks before sampling it. The farthest cell seen is therefore 7, while walls
    // at 3 and 1 are seen at 3 and 1.
    EXPECT_EQ(farthest, c.lastCell == 8 ? 7 : c.lastCell) << "drawn up to the last cell it reached";
    EXPECT_TRUE(drawn);
    for (int32_t i = 0; i <= 9; ++i) {
      const ViewCell* view = s.ViewCellAt(s.cellX + i, s.cellY);
      if (view != nullptr) {
        EXPECT_EQ(view->occupantImage[0], 0) << "nothing left drawn in cell " << i;
      }
    }
    // Monster turns that came up during this case must not run on into the next one.
    s.ClearMonsterTurns();
  }
  // The slot is a plain pointer to the entry, so it is emptied before RemoveEntry gives up the
  // entry and reset destroys it. This also happens while the local item type still exists.
  player.equipment[SPlayer::kQuiverSlot] = nullptr;
  player.RemoveEntry(stack).reset();
}

TEST_F(Flights, AMonstersMissileHitsThePlayerUnseenAndEndsAtAPeacefulPerson) {
  struct Case {
    const char* what;
    const char* between;  // a monster one cell in front of the player, or none
    bool playerHurt;
  };
  const Case cases[] = {
      {"an open line", nullptr, true},
      {"a villager in between", "base_villager", false},
  };
  SStateGame& s = OpenLine();
  SPlayer& player = game().player;
  SItemAnimation* rock = game().itemTypes.FindAnimation("bres_fpsthrow");
  ASSERT_NE(rock, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t i = 1; i <= 4; ++i) s.GetCell(s.cellX + i, s.cellY)->occupantSlots = 0;
    SMonster* shooter = PlaceNewMonster(s, "base_rockthrower", s.cellX + 3, s.cellY);
    ASSERT_NE(shooter, nullptr);
    SMonster* person = c.between != nullptr ? PlaceNewMonster(s, c.between, s.cellX + 1, s.cellY) : nullptr;
    const int16_t personHealth = person != nullptr ? person->hitPoints : 0;
    // Starting from full health makes any loss proof of a hit, whatever the damage of the missile.
    player.SetHealth(player.GetMaxHealth(), false);
    s.LaunchMonsterMissile(s.cellX + 3, s.cellY, kWest, *s.GetMapAt(s.cellX, s.cellY), *shooter, rock,
                           nullptr);
    ASSERT_EQ(s.fpsActions.size(), 1u);
    EXPECT_TRUE(s.IsBusy()) << "a flight keeps the player waiting";
    for (int tick = 0; tick < 100 && !s.fpsActions.empty(); ++tick) {
      // Ticking the actions directly, without Frame, lets the player's cell be checked after every
      // single step, including the one in which the missile strikes.
      s.TickFpsActions();
      const ViewCell* own = s.ViewCellAt(s.cellX, s.cellY);
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->occupantImage[0], 0) << "never drawn in the player's cell";
    }
    EXPECT_EQ(player.health < player.GetMaxHealth(), c.playerHurt);
    if (person != nullptr) {
      EXPECT_EQ(person->hitPoints, personHealth);
    }
    // The list is emptied by hand, so SyncFpsCount follows to bring the state back in line with it
    // before the next case.
    s.fpsActions.clear();
    s.SyncFpsCount();
    s.GetCell(s.cellX + 1, s.cellY)->occupantSlots = 0;
    s.GetCell(s.cellX + 3, s.cellY)->occupantSlots = 0;
  }
}

TEST_F(Flights, TwoMonstersSharingACellShootFromEitherSideOfIt) {
  SStateGame& s = OpenLine();
  SItemAnimation* rock = game().itemTypes.FindAnimation("bres_fpsthrow");
  const int32_t x = s.cellX + 4, y = s.cellY;
  SMonster* first = PlaceNewMonster(s, "base_rockthrower", x, y);
  ASSERT_NE(first, nullptr);
  SDungeonMap& holder = *s.GetMapAt(x, y);
  // Returns a copy, because the next launch clears the list and destroys the action it came from.
  const auto launch = [&](SMonster& m) -> SFpsAction {
    s.fpsActions.clear();
    s.LaunchMonsterMissile(x, y, kWest, holder, m, rock, nullptr);
    return *s.fpsActions.back();
  };
  const SFpsAction alone = launch(*first);
  EXPECT_EQ(alone.missileSlot, 0);
  EXPECT_EQ(alone.subY, 0x8000) << "alone it shoots from the middle";
  EXPECT_EQ(alone.subX, 0x8000 - 20481) << "moved forward towards the west";
  SMonster* second = PlaceNewMonster(s, "base_rockthrower", x, y);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(SStateGame::Occupant(*s.GetCell(x, y), 2), second->id);
  // The sideways distance depends on the look: 16000 with a large set, otherwise 10000. With 10000
  // the two missiles start at subY 22768 and 42768, equally far from the middle at 32768.
  const int32_t across =
      first->type->appearance != nullptr && first->type->appearance->largeSet != 0 ? 16000 : 10000;
  const SFpsAction left = launch(*first);
  const SFpsAction right = launch(*second);
  // Shooting west, the first stands to the north of the line and the second to the south.
  EXPECT_EQ(left.missileSlot, 0);
  EXPECT_EQ(left.subY, 0x8000 - across);
  EXPECT_EQ(right.missileSlot, 1);
  EXPECT_EQ(right.subY, 0x8000 + across);
  s.fpsActions.clear();
  s.SyncFpsCount();
}

TEST_F(Flights, ASpellMissileStepsNoMoreOftenThanEveryFiftyMillisecondsAndCastsWhereItStops) {
  SStateGame& s = OpenLine();
  const SSpell* bolt = SGameContext::Spells(game()).Find("base_spellfirebolt");
  ASSERT_NE(bolt, nullptr);
  SMonster* rat = PlaceNewMonster(s, "base_rat", s.cellX + 4, s.cellY);
  ASSERT_NE(rat, nullptr);
  // The bolt may kill the rat and remove it from the map, so the pointer is not used after the
  // flight. The id and the holding map are kept to look it up again, and a rat no longer found
  // counts as struck.
  const uint8_t id = rat->id;
  SDungeonMap* holder = s.GetMapAt(s.cellX + 4, s.cellY);
  const int16_t health = rat->hitPoints;
  SFpsAction* flight = s.CastSpell(*bolt, 200, false, false, 0, 0, 0);
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->kind, 6);
  s.TickSpellMissile(*flight);
  const int32_t once = flight->subX;
  // One step east adds 0x6000: 32768 + 24576 = 57344. No game time passes between the two calls,
  // so the second must leave this value alone.
  EXPECT_EQ(once, 0x8000 + 0x6000);
  s.TickSpellMissile(*flight);
  EXPECT_EQ(flight->subX, once) << "no second step in the same 50 ms";
  // The flight pointer is dead after this call, which runs until the list is empty.
  RunActions(s);
  const SMonster* after = holder->FindMonsterById(id);
  EXPECT_TRUE(after == nullptr || after->hitPoints < health) << "the bolt struck the rat";
}

TEST_F(Flights, TheGestureRisesFifteenStepsCastsOnTheNextAndSinksBack) {
  SStateGame& s = OpenLine();
  SPlayer& player = game().player;
  const SSpell* heal = SGameContext::Spells(game()).Find("base_spellheal");
  ASSERT_NE(heal, nullptr);
  SItemType wandType;
  wandType.itemClass = SItemType::kClassMagicItem;
  wandType.subclass = SItemType::kMagicWand;
  wandType.effects = std::make_unique<SEnchantmentList>();
  auto effect = std::make_unique<SEnchantment>();
  // The wand casts the same healing spell as the other case, so in both the moment of the cast
  // shows as health rising above 5.
  effect->name = "base_spellheal";
  effect->strength = 1;
  effect->strengthPerLevel = 30;
  effect->mode = 2;
  wandType.effects->entries.Add(std::move(effect));
  SItemEntry* wand = player.AddItems(&wandType, 1);
  ASSERT_NE(wand, nullptr);
  struct Case {
    const char* what;
    bool fromWand;
    int castStep;
  };
  for (const Case& c : {Case{"a known spell", false, 16}, Case{"a wand", true, 17}}) {
    SCOPED_TRACE(c.what);
    wand->value = 3;
    player.SetHealth(5, false);
    if (c.fromWand)
      s.StartItemCast(wand);
    else
      s.StartSpellCast(*heal);
    ASSERT_EQ(s.fpsActions.size(), 1u);
    SFpsAction& gesture = *s.fpsActions[0];
    EXPECT_EQ(gesture.kind, 3);
    int step = 0, castAt = 0;
    bool over = false;
    while (!over && step < 60) {
      // The gesture takes one step per moment of game time. Time moves on once per round, so the
      // extra call at the end of the round must do nothing; if it stepped, both castAt and the
      // total would come out too low.
      game().gameTime += 40;
      ++step;
      over = s.TickCastGesture(gesture);
      if (castAt == 0 && player.health > 5) castAt = step;
      if (!over && step == 10) {
        // Nine rises of 8 after ten steps: the first step does not lift the hands yet.
        EXPECT_EQ(s.dungeonView.mainHandTargetHeight, 9 * 8) << "the hands rise";
      }
      s.TickCastGesture(gesture);  // never twice in the same moment
    }
    EXPECT_EQ(castAt, c.castStep);
    // For the known spell this gives 16 + 16 - 2 + 1 = 31 steps, for the wand 17 + 17 - 2 + 1 =
    // 33. The loop's cap of 60 lies well above both.
    EXPECT_EQ(step, c.castStep + c.castStep - 2 + 1) << "down as many steps as it rose, then ends";
    EXPECT_EQ(wand->value, c.fromWand ? 2 : 3) << "a wand pays one charge at the cast";
    s.fpsActions.clear();
    s.SyncFpsCount();
  }
  player.RemoveEntry(wand).reset();
}

TEST_F(Flights, AWaveRollsAlongTheLineAtItsStartTimes) {
  struct Case {
    const char* what;
    int32_t wallAt;
    // The gaps shrink by 60 ms each time: 440, 380, 320, 260. An open line takes five cells at
    // most; a wall at four leaves the three cells before it, and a wall in front leaves none.
    std::vector<uint32_t> starts;  // ms after the cast
  };
  const Case cases[] = {
      {"an open line", 0, {0, 440, 820, 1140, 1400}},
      {"a wall four cells off", 4, {0, 440, 820}},
      {"a wall in front", 1, {}},
  };
  SStateGame& s = OpenLine();
  SSpell wave;
  wave.targetKind = 4;
  wave.selfAnimation = "bres_castlight";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t i = 1; i <= 9; ++i) s.GetCell(s.cellX + i, s.cellY)->section3Object = SMapCell::kNone;
    if (c.wallAt != 0) WallAt(s, c.wallAt);
    s.fpsActions.clear();
    const uint32_t now = s.Now();
    s.CastSpell(wave, 10, false, false, 0, 0, 0);
    ASSERT_EQ(s.fpsActions.size(), c.starts.size());
    for (size_t i = 0; i < c.starts.size(); ++i) {
      const SFpsAction& cell = *s.fpsActions[i];
      EXPECT_EQ(cell.kind, 5);
      // For a waiting cell lastStepTime lies in the future and holds the moment its picture is
      // due.
      EXPECT_EQ(cell.lastStepTime - now, c.starts[i]);
      EXPECT_EQ(cell.returning, 1) << "the cell takes the spell when its picture starts";
      // Picture i is drawn in cell i but belongs to cell i + 1, so the first one appears in the
      // player's own cell.
      EXPECT_EQ(cell.cellX, s.cellX + int32_t(i)) << "drawn on the near edge of the cell before";
    }
  }
  // No action may outlive the local spell it was cast from.
  s.fpsActions.clear();
  s.SyncFpsCount();
}

TEST_F(Flights, APortraitEffectAndADamageShowOverThePortrait) {
  SStateGame& s = OpenLine();
  const SSpell* heal = SGameContext::Spells(game()).Find("base_spellheal");
  ASSERT_NE(heal, nullptr);
  s.ShowPotionEffect(*heal);
  ASSERT_EQ(s.fpsActions.size(), 1u);
  EXPECT_EQ(s.fpsActions[0]->kind, 4);
  bool shown = false;
  for (int i = 0; i < 100 && !s.fpsActions.empty(); ++i) {
    Frame(10);
    shown = shown || s.portrait.overlay != nullptr;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(s.portrait.overlay, nullptr) << "cleared after the last picture";
  s.ShowPlayerDamage(7, 0);
  s.TickFpsActions();
  s.TickFpsActions();
  EXPECT_EQ(s.portrait.overlay, SGameContext(&game()).Pictures().damagedOverlay);
  EXPECT_EQ(s.portrait.overlayKeyed, 7);
}

TEST_F(Flights, AMonsterOfAHeavyLookSoundsItsStepFromThePlayersGround) {
  SStateGame& s = OpenLine();
  SMonster* rat = PlaceNewMonster(s, "base_rat", s.cellX + 3, s.cellY);
  ASSERT_NE(rat, nullptr);
  SMonsterType& type = const_cast<SMonsterType&>(*rat->type);
  // The ground is looked for in the cell's second section, then its first, and last in the floor
  // object of the whole map.
  SMapObject* ground = s.GetCell(s.cellX, s.cellY)->GetSection2Object();
  if (ground == nullptr) ground = s.GetCell(s.cellX, s.cellY)->GetSection1Object();
  if (ground == nullptr) ground = s.map->floorObject;
  ASSERT_NE(ground, nullptr);
  // The ground under the player names the sound, not the ground under the monster.
  const char* groundSound = ground->sound3;
  ground->sound3 = "bsnd_bite";
  // The flags and the sound belong to shared game data rather than to this one rat, so the old
  // values are kept and put back at the end.
  const uint8_t flags[2] = {type.walkFlagB, type.walkFlagC};
  for (bool heavy : {false, true}) {
    SCOPED_TRACE(heavy ? "heavy" : "light");
    type.walkFlagB = type.walkFlagC = heavy ? 1 : 0;
    SSound* bite = game().sounds.Find("bsnd_bite");
    ASSERT_NE(bite, nullptr);
    // With the mixer sound dropped before each pass, a sound present afterwards can only come from
    // this pass.
    bite->mixerSound.reset();
    s.ClearMonsterTurns();
    for (const auto& m : s.map->monsters) m->actionTimer = 0;
    s.PlanMonsterTurn(false, 0, 0);
    // Checked in the light pass as well, so that silence there means a quiet step and not a rat
    // that stayed where it was.
    ASSERT_FALSE(s.activeMonsterList.empty());
    EXPECT_EQ(s.activeMonsterList[0]->kind, 7) << "the rat comes along the row";
    EXPECT_EQ(bite->mixerSound != nullptr, heavy);
    s.ClearMonsterTurns();
  }
  type.walkFlagB = flags[0];
  type.walkFlagC = flags[1];
  ground->sound3 = groundSound;
}

TEST_F(Flights, AMonstersSpellsTakeTheirPlacesInItsCell) {
  struct Case {
    const char* what;
    const char* spell;
    int32_t kind;
    // Shooting west lowers subX: the bolt starts at 32768 - 8193 = 24575, the spell on itself at
    // 32768 - 32767 = 1. Neither leaves the middle of the row, so subY stays 0x8000.
    int32_t subX, subY;  // shooting west from three cells east of the player
    int32_t placement;
  };
  const Case cases[] = {
      {"a bolt leaves from the middle, moved forward", "base_spellfirebolt", 6, 0x8000 - 8193, 0x8000, 4000},
      {"a spell on itself shows at the back of its cell", "base_spellshield", 5, 0x8000 - 0x7FFF, 0x8000,
       2000},
  };
  SStateGame& s = OpenLine();
  SMonster* mage = PlaceNewMonster(s, "base_firemage", s.cellX + 3, s.cellY);
  ASSERT_NE(mage, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SSpell* spell = SGameContext::Spells(game()).Find(c.spell);
    ASSERT_NE(spell, nullptr);
    // Emptied before each cast so that the single action checked below is the one from this case.
    s.fpsActions.clear();
    s.CastMonsterSpell(s.cellX + 3, s.cellY, kWest, *mage, *spell, 10, false);
    ASSERT_EQ(s.fpsActions.size(), 1u);
    const SFpsAction& a = *s.fpsActions[0];
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.byPlayer, 0);
    EXPECT_EQ(a.cellX, s.cellX + 3);
    EXPECT_EQ(a.subX, c.subX);
    EXPECT_EQ(a.subY, c.subY);
    EXPECT_EQ(a.placement, c.placement);
  }
  s.fpsActions.clear();
  s.SyncFpsCount();
}

}  // namespace
