// What the player sees of the first-person actions in the sample world, drawn through the real view:
// the resting sword in the view's corner and its swing, a spell's missile, a spell's picture in the
// player's own cell, and a monster placed into the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewMonster.h"
#include "Display/Display.h"
#include "Display/View/SDungeonView.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/SampleGameTest.h"

namespace {

class ActionsInView : public OrvaneTest::SampleGameTest {
 protected:
  // Pixels of the view's lower-right third that differ between two frames.
  static int ChangedInCorner(const SStateGame& s, const OrvaneTools::RgbaImage& a,
                             const OrvaneTools::RgbaImage& b) {
    int changed = 0;
    const int right = s.dungeonView.viewX + s.dungeonView.viewWidth;
    const int bottom = s.dungeonView.viewY + s.dungeonView.viewHeight;
    for (int y = bottom - s.dungeonView.viewHeight / 3; y < bottom && y < a.height; ++y) {
      for (int x = right - s.dungeonView.viewWidth / 3; x < right && x < a.width; ++x) {
        const uint8_t* p = a.At(x, y);
        const uint8_t* q = b.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
      }
    }
    return changed;
  }
  // Visible polygons of the last frame's draw list that show the picture at a size.
  int DrawnWithPicture(uint16_t image) {
    if (image == 0) return 0;
    const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
    int drawn = 0;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if (polygon.image[0] != image || (polygon.flags & ViewPolygon::kVisible) == 0) continue;
      const ViewPoint& first = view.drawList.positionStore[size_t(polygon.firstPosition)];
      const ViewPoint& third = view.drawList.positionStore[size_t(polygon.firstPosition + 2)];
      if (third.x - first.x > 4.0f && third.y - first.y > 4.0f) ++drawn;
    }
    return drawn;
  }
  // The player facing east along the first level's open corridor.
  SStateGame& FacingTheCorridor() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 1, 3, 3);
    game().currentState = &s;
    for (int32_t i = 1; i <= 6; ++i) {
      SMapCell* cell = s.GetCell(s.cellX + i, s.cellY);
      if (cell != nullptr) cell->occupantSlots = 0;
    }
    return s;
  }
  // The picture an action draws into its view cell's missile slot.
  uint16_t PictureOf(SStateGame& s, const SFpsAction& a) {
    const ViewCell* view = s.ViewCellAt(a.cellX, a.cellY);
    return view != nullptr ? view->occupantImage[a.missileSlot != 0 ? 1 : 0] : 0;
  }
};

// The resting sword fills a good part of the corner, and a swing moves it there: the hand pictures are
// sized for the view, whose hands show their pictures' top-left part against the corner.
TEST_F(ActionsInView, TheSwordIsSeenInTheCornerAndSwings) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 2, 3);
  game().currentState = &s;
  ASSERT_TRUE(driver->RunFrames(2));
  // The new game's sword rises into view first.
  for (int i = 0; i < 20 && s.dungeonView.mainRaise < SDungeonView::kMainRaised; ++i)
    ASSERT_TRUE(driver->RunFrames(1));
  ASSERT_NE(s.dungeonView.mainHandImage, 0);
  const OrvaneTools::RgbaImage rest = driver->Capture();
  const uint16_t main = s.dungeonView.mainHandImage;
  const uint16_t off = s.dungeonView.offHandImage;
  s.dungeonView.mainHandImage = s.dungeonView.offHandImage = 0;
  ASSERT_TRUE(driver->RunFrames(1));
  const OrvaneTools::RgbaImage bare = driver->Capture();
  const int area = (s.dungeonView.viewWidth / 3) * (s.dungeonView.viewHeight / 3);
  EXPECT_GT(ChangedInCorner(s, rest, bare), area / 20) << "the resting hand is seen";
  s.dungeonView.mainHandImage = main;
  s.dungeonView.offHandImage = off;

  s.map->flags &= uint16_t(~4);
  s.OnKeyDown(8);
  ASSERT_FALSE(s.fpsActions.empty());
  int most = 0;
  for (int i = 0; i < 12 && !s.fpsActions.empty(); ++i) {
    ASSERT_TRUE(driver->RunFrames(1));
    const int changed = ChangedInCorner(s, driver->Capture(), rest);
    if (changed > most) most = changed;
  }
  EXPECT_GT(most, area / 20) << "the swing is seen";
}

// The spells' pictures are loaded with the world: a bolt in flight and a burst in the player's own cell
// are drawn at their pictures' size.
TEST_F(ActionsInView, ASpellMissileAndABurstInThePlayersCellAreDrawn) {
  SStateGame& s = FacingTheCorridor();
  const SSpell* bolt = SGameContext::Spells(game()).Find("base_spellfirebolt");
  const SSpell* fireball = SGameContext::Spells(game()).Find("base_spellfireball");
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(fireball, nullptr);
  SFpsAction* flight = s.CastSpell(*bolt, 200, false, false, 0, 0, 0);
  ASSERT_NE(flight, nullptr);
  ASSERT_EQ(flight->kind, 6);
  ASSERT_TRUE(driver->RunFrames(1));
  ASSERT_FALSE(s.fpsActions.empty());
  EXPECT_GT(DrawnWithPicture(PictureOf(s, *s.fpsActions[0])), 0) << "the bolt in flight";
  s.fpsActions.clear();
  s.SyncFpsCount();

  s.ShowSpellEffect(*fireball, 1);
  const SFpsAction* burst = s.FindFpsAction(5, -1);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->cellX, s.cellX);
  EXPECT_EQ(burst->cellY, s.cellY);
  ASSERT_TRUE(driver->RunFrames(1));
  burst = s.FindFpsAction(5, -1);
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(DrawnWithPicture(PictureOf(s, *burst)), 0) << "the burst in the player's cell";
}

// A monster a test puts into the window is drawn like the loaded ones.
TEST_F(ActionsInView, AMonsterPlacedIntoTheWindowIsDrawn) {
  SStateGame& s = FacingTheCorridor();
  SMonster* rat = PlaceNewMonster(s, "base_rat", s.cellX + 2, s.cellY);
  ASSERT_NE(rat, nullptr);
  const ViewCell* view = s.ViewCellAt(s.cellX + 2, s.cellY);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->monster[0], rat->displaySlot) << "the cell's view record names it";
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_GT(DrawnWithPicture(s.monsterViews[rat->displaySlot].image), 0);
}

// A hit marks the monster with its blood from the first frame, a poison tick with green blood; both
// are drawn over it at the mark's size.
TEST_F(ActionsInView, AHurtMonsterBleedsAndAPoisonedOneBleedsGreen) {
  SStateGame& s = FacingTheCorridor();
  SMonster* rat = PlaceNewMonster(s, "base_rat", s.cellX + 2, s.cellY);
  ASSERT_NE(rat, nullptr);
  rat->hitPoints = 1000;
  const SMediaObject* blood = SGameContext(&game()).Media().FindImage("bres_bleed01");
  const SMediaObject* green = SGameContext(&game()).Media().FindImage("bres_poisonbleed01");
  ASSERT_NE(blood, nullptr);
  ASSERT_NE(green, nullptr);
  const ViewMonster& display = s.monsterViews[rat->displaySlot];

  game().engineManager->eventDamage = 20;
  bool changed = false;
  rat->type->OnHit(*s.map, *rat, nullptr, s.cellX + 2, s.cellY, changed);
  ASSERT_NE(display.effectAnimation, nullptr);
  EXPECT_EQ(display.effectAnimation[display.effectFrame], blood->tableIndex);
  EXPECT_EQ(display.effectSize, 70) << "a hit of 20";
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_GT(DrawnWithPicture(uint16_t(blood->tableIndex)), 0) << "the blood over the rat";

  s.map->AddMonsterEffect(rat->id, 12, 0, 26, 0, nullptr);
  s.map->TickMonsterEffects(rat->id, 1);
  ASSERT_NE(display.effectAnimation, nullptr);
  EXPECT_EQ(display.effectAnimation[display.effectFrame], green->tableIndex);
  EXPECT_EQ(display.effectSize, 54) << "a poison of 12";
  EXPECT_NE(display.flags & (1 << 2), 0) << "mark bit 2";
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_GT(DrawnWithPicture(uint16_t(green->tableIndex)), 0) << "the green blood over the rat";
}

// A paralysed creature is drawn in its paralysed colours until the paralysis runs out.
TEST_F(ActionsInView, AParalysisThatRunsOutGivesTheCreatureItsColoursBack) {
  SStateGame& s = FacingTheCorridor();
  SMonster* cyclops = PlaceNewMonster(s, "base_cyclops", s.cellX + 2, s.cellY);
  ASSERT_NE(cyclops, nullptr);
  const SMonsterType& type = *cyclops->type;
  ASSERT_NE(type.paralysedVariantIndex, type.variantIndex) << "stone while paralysed";
  const ViewMonster& display = s.monsterViews[cyclops->displaySlot];
  s.map->AddMonsterEffect(cyclops->id, 1, 2, 28, 0, nullptr);
  type.UpdateSprite(*s.map, *cyclops);
  ASSERT_EQ(display.variant, type.paralysedVariantIndex);
  s.map->TickMonsterEffects(cyclops->id, 1);
  EXPECT_EQ(display.variant, type.paralysedVariantIndex) << "one turn left";
  s.map->TickMonsterEffects(cyclops->id, 1);
  EXPECT_EQ(display.variant, type.variantIndex) << "free again";
}

}  // namespace
