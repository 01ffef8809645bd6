// Levers, secret switches, pressure plates and floor traps: toggles, the plate's weight, the trap's
// damage and its spike phases, and their views.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Random.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectFloorSwitch.h"
#include "MapObjects/SMapObjectLargeSwitch.h"
#include "MapObjects/SMapObjectSecretSwitch.h"
#include "MapObjects/SMapObjectTrap.h"

namespace {

// Drives a lever, a secret switch, a pressure plate and a floor trap through events and views, and
// checks what they leave in their map entry: the Off bit and, for the trap, an animation phase.
// SetUp adds the objects before resolving their pictures, and marks the shared cell with textures
// 7 and 9 so that the view tests can tell where each value went. Views read the same entry that
// events change, and the trap's extra view also writes the phase back. The host supplies the item
// weight, the player's cell and the facing.
class Switches : public OrvaneTest::MapObjectsGame {
 protected:
  void SetUp() override {
    MapObjectsGame::SetUp();
    // Picture order differs by kind: the lever and the plate list on before off, the secret switch
    // off before on. The lever's third and fourth pictures are panels paired with its first two.
    lever = &AddObject(16, "bres_lever", {"lv_on", "lv_off", "lv_on2", "lv_off2"});
    secret = &AddObject(28, "bres_secret", {"sc_off", "sc_on", "sc_2"});
    plate = &AddObject(31, "bres_plate", {"pl_on", "pl_off"});
    trap = &AddObject(42, "bres_trap", {"tr_rest", "tr_spike"});
    Resolve();
    cell.section3Texture = 7;
    cell.sideTexture[1] = 9;
  }

  SMapObject* lever = nullptr;
  SMapObject* secret = nullptr;
  SMapObject* plate = nullptr;
  SMapObject* trap = nullptr;
  SMapEntry entry;
  SMapCell cell;
};

TEST_F(Switches, StartOffAndToggleOnUseOnly) {
  for (SMapObject* object : {lever, secret, plate}) {
    SMapEntry fresh;
    fresh.flags = SMapObject::kEntryVisible;
    object->InitEntryState(&fresh);
    EXPECT_EQ(fresh.flags, SMapObject::kEntryVisible | SMapObject::kEntryOff) << object->kind;
  }
  for (SMapObject* object : {lever, secret}) {
    SMapEntry used;
    object->InitEntryState(&used);
    bool changed = false;
    object->OnEvent(SMapObject::kEventStepOn, nullptr, &used, &cell, 0, 0, changed);
    EXPECT_FALSE(changed) << "only use flips a switch";
    object->OnEvent(SMapObject::kEventUse, nullptr, &used, &cell, 0, 0, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(used.flags & SMapObject::kEntryOff, 0) << "first use turns it on";
    object->OnEvent(SMapObject::kEventUse, nullptr, &used, &cell, 0, 0, changed);
    EXPECT_NE(used.flags & SMapObject::kEntryOff, 0) << "second use turns it back off";
  }
  bool changed = false;
  EXPECT_EQ(lever->OnEvent(SMapObject::kEventUse, nullptr, nullptr, &cell, 0, 0, changed), 0);
  EXPECT_FALSE(changed);
}

TEST_F(Switches, PlateStaysDownUnderTenWeightUnits) {
  const struct {
    int32_t weight;
    bool staysOn;
  } cases[] = {{0, false}, {999, false}, {1000, true}, {5000, true}};
  for (const auto& c : cases) {
    // The cases share one entry and a heavy one leaves it on, so each case starts by turning it
    // off again.
    plate->InitEntryState(&entry);
    host.cellItemWeight = c.weight;
    bool changed = false;
    // Stepping on presses the plate at every weight tried, even 0. The weight counts at step off,
    // where 999 lets the plate rise and 1000 holds it down.
    plate->OnEvent(SMapObject::kEventStepOn, nullptr, &entry, &cell, 0, 0, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(entry.flags & SMapObject::kEntryOff, 0);
    changed = false;
    plate->OnEvent(SMapObject::kEventStepOff, nullptr, &entry, &cell, 0, 0, changed);
    // Step off reports a change even when the weight holds the plate and the Off bit stays clear.
    EXPECT_TRUE(changed);
    EXPECT_EQ((entry.flags & SMapObject::kEntryOff) == 0, c.staysOn) << c.weight;
  }
  bool changed = false;
  plate->OnEvent(SMapObject::kEventStepOn, nullptr, nullptr, &cell, 0, 0, changed);
  EXPECT_FALSE(changed) << "a plate without an entry does nothing";
}

TEST_F(Switches, TrapHurtsByLevelAndFallsBackToSmallRandomDamage) {
  game->player.health = 40;
  // The trap's level sits above the low byte of the state; level 3 costs 30 health, taking 40 to
  // 10.
  entry.state = 3 << 8;
  bool changed = false;
  trap->OnEvent(SMapObject::kEventStepOn, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_EQ(game->player.health, 10);
  ASSERT_EQ(host.shownDamage.size(), 1u);
  EXPECT_EQ(host.shownDamage[0], std::make_pair(30, -1));
  EXPECT_EQ(SMapObjectTrap::Phase(entry), 1);

  // Disarmed, or any other event: nothing.
  SMapEntry disarmed;
  disarmed.flags = SMapObject::kEntryOff;
  disarmed.state = 3 << 8;
  trap->OnEvent(SMapObject::kEventStepOn, nullptr, &disarmed, &cell, 0, 0, changed);
  trap->OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_EQ(game->player.health, 10);
  EXPECT_EQ(SMapObjectTrap::Phase(disarmed), 0);

  // No damage by level: the same draws as the trap makes decide the small damage.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    game->player.health = 40;
    host.shownDamage.clear();
    SMapEntry harmless;
    // Seeding right before the event lets the second seeding below replay the same draws. Their
    // order matters: Next(5) is drawn only when Next(100) exceeds 50, so an extra or swapped draw
    // in the trap would shift the expected damage.
    game->random->SeedWith(seed);
    trap->OnEvent(SMapObject::kEventStepOn, nullptr, &harmless, &cell, 0, 0, changed);
    game->random->SeedWith(seed);
    const int32_t expected = game->random->Next(100) > 50 ? game->random->Next(5) : 0;
    EXPECT_EQ(game->player.health, 40 - expected) << seed;
    EXPECT_EQ(host.shownDamage.size(), expected > 0 ? 1u : 0u) << seed;
  }
}

TEST_F(Switches, TrapSpikesRiseInThePlayersCellAndResetWhenLeft) {
  host.playerCell = &cell;
  // Facing 90 selects corner set 1, filled below with values that name their corner: x 102 is
  // corner 2, y 203 is corner 3.
  host.facing = 90;
  for (int i = 0; i < 4; ++i) {
    host.trapCorners[1][i][0] = static_cast<uint16_t>(100 + i);
    host.trapCorners[1][i][1] = static_cast<uint16_t>(200 + i);
  }
  SMapObjectTrap::SetPhase(entry, 1);
  // The height expected in each phase, read back as a signed 16-bit value; the lowest, -30000,
  // still fits that range.
  const int offsets[] = {-8000, -10000, -15000, -20000, -25000, -30000};
  uint16_t light = 0;
  for (int phase = 1; phase <= 6; ++phase) {
    ViewObject view = EmptyView();
    // Each call draws the current phase and then advances it: phase 1 gives -8000 and leaves 2
    // behind. A second call for the same picture would therefore skip a step.
    trap->FillSectionViewExtra(&entry, &cell, view, light);
    EXPECT_EQ(view.kind, ViewKindSpriteSet);
    EXPECT_EQ(static_cast<int16_t>(view.height), offsets[phase - 1]) << phase;
    EXPECT_EQ(view.image[3], trap->ImageAt(1));
    EXPECT_EQ(view.variant[0], 7);
    EXPECT_EQ(view.x[2], 102);
    EXPECT_EQ(view.y[3], 203);
    EXPECT_EQ(SMapObjectTrap::Phase(entry), phase + 1);
  }
  ViewObject view = EmptyView();
  trap->FillSectionViewExtra(&entry, &cell, view, light);
  EXPECT_EQ(SMapObjectTrap::Phase(entry), 0) << "phase 7 ends the animation";
  EXPECT_EQ(view.image[0], trap->ImageAt(0));
  EXPECT_EQ(view.image[1], 0);

  SMapObjectTrap::SetPhase(entry, 4);
  host.playerCell = nullptr;
  view = EmptyView();
  trap->FillSectionViewExtra(&entry, &cell, view, light);
  EXPECT_EQ(SMapObjectTrap::Phase(entry), 0) << "leaving the cell resets the spikes";
  EXPECT_EQ(view.code, 39);
}

TEST_F(Switches, Views) {
  uint16_t light = 0;
  ViewObject view = EmptyView();
  EXPECT_EQ(trap->FillSectionView(&entry, &cell, view, light), SMapObject::kUnitScale);
  EXPECT_EQ(view.kind, ViewKindSpriteSet);
  EXPECT_EQ(view.code, 39);

  plate->InitEntryState(&entry);
  view = EmptyView();
  EXPECT_EQ(plate->FillSectionView(&entry, &cell, view, light), 17);
  EXPECT_EQ(view.kind, ViewKindStanding);
  EXPECT_EQ(view.image[0], plate->ImageAt(1)) << "off";
  EXPECT_EQ(view.variant[0], 7);
  EXPECT_EQ(view.x[0], SMapObject::kUnitScale);
  // This clears the visible bit along with Off, and the plate still draws its on picture.
  entry.flags = 0;
  plate->FillSectionView(&entry, &cell, view, light);
  EXPECT_EQ(view.image[0], plate->ImageAt(0)) << "on";

  // A lever on the east side is seen as the west side of the record.
  ViewSide side{};
  entry.flags = 0;
  // Side 1 of the cell lands in index 3 of the record, the opposite side, and its texture 9 goes
  // along to variant[3].
  lever->FillSideView(&entry, &cell, 1, side, light);
  EXPECT_EQ(side.image[3], lever->ImageAt(0));
  EXPECT_EQ(side.panel[3], lever->ImageAt(2));
  EXPECT_EQ(side.variant[3], 9);
  EXPECT_NE(side.position[3] & ViewSide::kStandsOut, 0);
  EXPECT_EQ(side.code[3], 23);
  entry.flags = SMapObject::kEntryOff;
  lever->FillSideView(&entry, &cell, 1, side, light);
  EXPECT_EQ(side.image[3], lever->ImageAt(1));
  EXPECT_EQ(side.panel[3], lever->ImageAt(3));

  ViewSide hidden{};
  secret->FillSideView(&entry, &cell, 1, hidden, light);
  EXPECT_EQ(hidden.image[3], secret->ImageAt(0)) << "off";
  EXPECT_EQ(hidden.panel[3], secret->ImageAt(2));
  EXPECT_EQ(hidden.position[3] & ViewSide::kStandsOut, 0);
  EXPECT_EQ(hidden.code[3], 0) << "no automap code";
  entry.flags = 0;
  secret->FillSideView(&entry, &cell, 1, hidden, light);
  EXPECT_EQ(hidden.image[3], secret->ImageAt(1)) << "on";
}

}  // namespace
