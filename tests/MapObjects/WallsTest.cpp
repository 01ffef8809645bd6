// Walls, webs, walls of force and wall decorations: blocking, tearing, ambient sounds and views.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/SDungeonMap.h"
#include "MapObjects/MapObjectsGame.h"
#include "support/FatalHook.h"

namespace {

// Checks whether walls and the things fixed to them stop the player, what a hit does to a web,
// when the objects are heard and which slots of a view they fill. Each test adds its own objects,
// and those that compare pictures call Resolve afterwards, since the indexes come from there. The
// entry's flags decide between on, off and hidden, while the host supplies the clock, the map, the
// surface window and the player's cell, and the animation counters pick the frame. Side views
// cross over: what is set on side 1 of the cell is expected in index 3 of the side record.
class Walls : public OrvaneTest::MapObjectsGame {};

TEST_F(Walls, BlockingByKindAndEntry) {
  struct Row {
    int kind;
    int entryFlags;  // -1: no entry
    bool blocks;
  };
  // Kind 1 still blocks with flags 0x00, where kind 5 does not, though both block when there is no
  // entry at all. For kinds 35 and 37 the off flags 0x03 open the way too.
  const Row rows[] = {
      {1, -1, true},     {1, 0x00, true},   {5, -1, true},    {5, 0x01, true},   {5, 0x00, false},
      {19, 0x00, false}, {32, 0x01, true},  {35, 0x01, true}, {35, 0x03, false}, {35, 0x00, false},
      {37, 0x01, true},  {37, 0x03, false}, {6, -1, false},   {9, -1, false},    {10, -1, false},
      {40, 0x01, false}, {33, -1, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::vector<const char*> pictures(static_cast<size_t>(SMapObjects::MinimumImageNames(row.kind)), nullptr);
    SMapObject& object = AddObject(row.kind, ("wall" + std::to_string(n++)).c_str(), pictures);
    SMapEntry entry;
    entry.flags = static_cast<uint8_t>(row.entryFlags < 0 ? 0 : row.entryFlags);
    EXPECT_EQ(object.IsBlocking(row.entryFlags < 0 ? nullptr : &entry), row.blocks)
        << "kind " << row.kind << " flags " << row.entryFlags;
  }
  SMapObject& web = AddObject(35, "web", {"w0", "w1"});
  SMapObject& force = AddObject(37, "force", {});
  // Webs and walls of force depend on their entry to know whether they block, so a missing one is
  // a fatal error instead of a default answer.
  EXPECT_FATAL_AT(web.IsBlocking(nullptr), "MapObjects/SMapObjectWeb", 10);
  EXPECT_FATAL_AT(force.IsBlocking(nullptr), "MapObjects/SMapObjectWallOfForce", 9);
}

TEST_F(Walls, AHitTearsAWebAndAlwaysReportsAChange) {
  SMapObject& web = AddObject(35, "web", {"intact", "torn"});
  Resolve();
  // A default entry counts as visible and on: the intact web blocks below, which it would not do
  // with flags 0x00.
  SMapEntry entry;
  bool changed = false;
  web.OnEvent(SMapObject::kEventUse, nullptr, &entry, nullptr, 0, 0, changed);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(web.IsBlocking(&entry));
  web.OnEvent(SMapObject::kEventHit, nullptr, &entry, nullptr, 0, 0, changed);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(web.IsBlocking(&entry));
  changed = false;
  web.OnEvent(SMapObject::kEventHit, nullptr, &entry, nullptr, 0, 0, changed);
  EXPECT_TRUE(changed) << "a torn web still reports the change";

  SMapCell cell;
  cell.section3Extra = 1;
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(web.FillSectionView(&entry, &cell, view, light), 53);
  EXPECT_EQ(view.kind, ViewKindCrossPanel);
  EXPECT_EQ(view.mode & 1, 1);
  EXPECT_EQ(view.image[0], web.imageIndexes[1]);
  // Making this the player's cell suppresses the panel: the same entry now returns 0 instead of
  // 53.
  host.playerCell = &cell;
  view = EmptyView();
  EXPECT_EQ(web.FillSectionView(&entry, &cell, view, light), 0);
  EXPECT_EQ(view.image[0], 0) << "nothing in the player's own cell";
}

TEST_F(Walls, DaySilentSoundsOnTheSurface) {
  std::vector<const char*> sixteen(16, nullptr);
  sixteen[0] = "torch";
  SMapObject& torch = AddObject(9, "bres_torch", sixteen);
  torch.sound1 = "bsnd_fire";
  torch.flags |= SMapObject::kFlagDaySilent;
  SMapObject& brazier = AddObject(40, "bres_brazier", sixteen);
  brazier.sound1 = "bsnd_brazier";
  brazier.flags |= SMapObject::kFlagDaySilent;
  SMapObject& plain = AddObject(9, "bres_torch2", sixteen);
  plain.sound1 = "bsnd_fire";
  SDungeonMap surface;
  surface.flags |= SDungeonMap::kFlagSurfaceTile;
  SMapEntry on;
  struct Row {
    int hour;
    bool surfaceWindow;
    bool surfaceMap;
    bool torchHeard, brazierHeard;
  };
  // The flag silences hours 6 to 21 on the surface, but the two kinds judge the surface
  // differently: the torch goes by the surface window, the brazier by the map's surface flag. The
  // last two rows set one without the other to tell them apart.
  const Row rows[] = {
      {5, true, true, true, true},    {6, true, true, false, false},  {21, true, true, false, false},
      {22, true, true, true, true},   {12, false, false, true, true}, {12, true, false, false, true},
      {12, false, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hour);
    // Minute 59 tests the edges by whole hours: 5:59 is minute 359 and still heard, 21:59 is
    // minute 1319 and still silent.
    host.gameMinutes = static_cast<uint32_t>(row.hour * 60 + 59);
    host.surfaceWindow = row.surfaceWindow ? 1 : 0;
    host.map = row.surfaceMap ? &surface : nullptr;
    EXPECT_EQ(torch.GetAmbientSound(&on, nullptr) != nullptr, row.torchHeard);
    EXPECT_EQ(torch.GetAmbientSound2(&on, nullptr) != nullptr, row.torchHeard);
    EXPECT_EQ(brazier.GetAmbientSound(&on, nullptr) != nullptr, row.brazierHeard);
    EXPECT_STREQ(plain.GetAmbientSound(&on, nullptr), "bsnd_fire") << "no flag, never silent";
  }
  // Drops the pointer to the local surface map, which is destroyed before the host is.
  host.map = nullptr;
  SMapEntry off;
  off.flags = 0x03;
  EXPECT_EQ(plain.GetAmbientSound(&off, nullptr), nullptr);
}

TEST_F(Walls, WallOfForceAnimatesAndHums) {
  SMapObject& force = AddObject(37, "force", {"f0", "f1", "f2", "f3"});
  force.sound1 = "bsnd_hum";
  Resolve();
  SMapEntry on;
  // These frames wrap round instead of going back and forth as a teleport's do: 6 mod 4 is 2.
  game->animationCounters[2] = 6;
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(force.FillSectionView(&on, nullptr, view, light), 50);
  EXPECT_EQ(view.image[0], force.imageIndexes[2]);
  EXPECT_STREQ(force.GetAmbientSound(&on, nullptr), "bsnd_hum");
  SMapEntry off;
  off.flags = 0x03;
  view = EmptyView();
  EXPECT_EQ(force.FillSectionView(&off, nullptr, view, light), 0);
  EXPECT_EQ(view.image[0], 0);
  EXPECT_EQ(force.GetAmbientSound(&off, nullptr), nullptr);
  // No pictures: frame counting shows nothing and never divides by zero.
  SMapObject& empty = AddObject(37, "empty", {});
  Resolve();
  view = EmptyView();
  empty.FillSectionView(&on, nullptr, view, light);
  EXPECT_EQ(view.image[0], 0);
}

TEST_F(Walls, SideViewsFillTheSeenSide) {
  std::vector<const char*> sixteen(16, nullptr);
  // The still view uses places 0 and 8 for image and panel; the animated one shows places 2 and 9
  // once the counter is 4.
  sixteen[0] = "torch0";
  sixteen[1] = "torch1";
  sixteen[2] = "torch2";
  sixteen[8] = "torch8";
  sixteen[9] = "torch9";
  SMapObject& torch = AddObject(9, "torch", sixteen);
  torch.flags |= SMapObject::kFlagPlacementBit15;
  SMapObject& lamp = AddObject(10, "lamp", {"l0", "l1", "l2", "l3", nullptr, "l5", nullptr, nullptr});
  SMapObject& banner = AddObject(6, "banner", {"banner"});
  Resolve();
  SMapCell cell;
  cell.sideTexture[1] = 7;
  cell.sideOverlayObject[1] = game->mapObjects.IndexOf(&banner);
  cell.sideOverlayTexture[1] = 9;
  ViewSide side{};
  uint16_t light = 256;
  torch.FillSideView(nullptr, &cell, 1, side, light);
  EXPECT_EQ(side.image[3], torch.imageIndexes[0]);
  EXPECT_EQ(side.panel[3], torch.imageIndexes[8]);
  EXPECT_EQ(side.variant[3], 7);
  EXPECT_EQ(side.code[3], 45);
  EXPECT_NE(side.position[3] & ViewSide::kStandsOut, 0);

  game->animationCounters[1] = 4;
  torch.FillMapSideView(nullptr, &cell, 1, side, light);
  // (seen side 3 + counter 4) mod 2 = 1: the second frame of each animation.
  EXPECT_EQ(side.image[3], torch.imageIndexes[2]);
  EXPECT_EQ(side.panel[3], torch.imageIndexes[9]);
  EXPECT_GE(light, 512 + 16);

  lamp.FillSideView(nullptr, &cell, 1, side, light);
  EXPECT_EQ(side.code[3], 10);
  EXPECT_EQ(side.panel[3], lamp.imageIndexes[1]);

  // Overlays go to slots of their own, and the banner's variant 9 comes from sideOverlayTexture,
  // not from the 7 in sideTexture that the torch used.
  banner.FillSideOverlayView(nullptr, &cell, 1, side, light);
  EXPECT_EQ(side.overlayPosition[3], static_cast<int16_t>(0x8000));
  EXPECT_EQ(side.overlayImage[3], banner.imageIndexes[0]);
  EXPECT_EQ(side.overlayVariant[3], 9);

  // Off: the animated views draw nothing.
  SMapEntry off;
  off.flags = 0x03;
  // A zeroed record and a light set back to 256 show that nothing was written; the side filled
  // above could not.
  ViewSide untouched{};
  light = 256;
  torch.FillMapSideView(&off, &cell, 1, untouched, light);
  lamp.FillMapSideView(&off, &cell, 1, untouched, light);
  EXPECT_EQ(untouched.image[3], 0);
  EXPECT_EQ(light, 256);
}

TEST_F(Walls, TextureAndWallViews) {
  SMapObject& texture = AddObject(1, "bres_wall_stone", {"stone"});
  SMapObject& wall = AddObject(5, "bres_wall", {"wall"});
  SMapObject& inner = AddObject(1, "bres_wall_brick", {"brick"});
  Resolve();
  SMapCell cell;
  cell.section3Texture = 5;
  // The wall block takes its second picture from this object, found by its table index.
  cell.section4Object = game->mapObjects.IndexOf(&inner);
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(texture.FillSectionView(nullptr, &cell, view, light), 41);
  EXPECT_EQ(view.kind, ViewKindTerrain);
  EXPECT_EQ(view.variant[0], 5);
  EXPECT_FATAL_AT(texture.FillSectionViewExtra(nullptr, &cell, view, light), "MapObjects/SMapObjectTexture",
                  25);
  view = EmptyView();
  wall.FillSectionView(nullptr, &cell, view, light);
  EXPECT_EQ(view.kind, ViewKindWallBlock);
  EXPECT_EQ(view.image[1], inner.imageIndexes[0]);
  SMapCellLayer layer;
  view = EmptyView();
  // Drawn from a layer, the wall needs the layer's section 1 object. The call is fatal while that
  // is unset; once it names the texture, the texture's picture fills slot 2.
  EXPECT_FATAL_AT(wall.FillLayerView(nullptr, &layer, view, light), "MapObjects/SMapObjectWall", 41);
  layer.section1Object = game->mapObjects.IndexOf(&texture);
  wall.FillLayerView(nullptr, &layer, view, light);
  EXPECT_EQ(view.image[2], texture.imageIndexes[0]);
}

TEST_F(Walls, LightEntryBits) {
  std::vector<const char*> sixteen(16, nullptr);
  SMapObject& torch = AddObject(9, "torch", sixteen);
  // A torch merges these bits into the state and keeps what was there: 0x01 | 0x30 is 0x31. The
  // wall below is given the same bits and ignores them, so its state stays 0.
  torch.entryBits = 0x30;
  SMapEntry entry;
  entry.state = 0x1;
  torch.InitEntryState(&entry);
  EXPECT_EQ(entry.state, 0x31);
  SMapObject& wall = AddObject(5, "wall", {"w"});
  wall.entryBits = 0x30;
  entry.state = 0;
  wall.InitEntryState(&entry);
  EXPECT_EQ(entry.state, 0);
}

}  // namespace
