#include <deque>
#include <map>
#include <optional>
#include <string>

#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectFlower.h"
#include "MapObjects/SMapObjectTrap.h"
#include "common/OffscreenDisplay.h"
#include "common/RgbaImage.h"
#include "common/ViewScene.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

using Scene = OrvaneTools::ViewScene;

// Map objects fill their view records through their own view operations; the records are then
// drawn in a bare room by the first-person renderer. Each scene picture is also a picture of the
// media store, so an object's resolved index is translated to the scene's picture.
class MapObjectViewGolden : public MapObjectsGame {
 protected:
  void SetUp() override {
    MapObjectsGame::SetUp();
    for (uint16_t picture = 1; picture < Scene::kPictureCount; ++picture)
      toScene_[AddPicture(Name(picture), scene_.view.rawBitmaps[picture]->width,
                          scene_.view.rawBitmaps[picture]->height)] = picture;
    screen_.emplace("view", 380, 240);
    screen_->display().view.camera.SetViewWidth(0);
    screen_->display().dungeonView = &scene_.view;
    scene_.MakeBareRoom();
  }

  void TearDown() override {
    screen_.reset();
    MapObjectsGame::TearDown();
  }

  static std::string Name(uint16_t picture) { return "scene" + std::to_string(picture); }

  SMapObject& Add(int kind, const char* name, std::initializer_list<Scene::Picture> pictures) {
    std::vector<const char*> names;
    for (Scene::Picture picture : pictures) {
      kept_.push_back(Name(picture));
      names.push_back(picture == Scene::kNone ? nullptr : kept_.back().c_str());
    }
    return AddObject(kind, name, names);
  }

  uint16_t ToScene(uint16_t index) {
    if (index == 0) return 0;
    auto it = toScene_.find(index);
    EXPECT_NE(it, toScene_.end()) << "picture " << index << " is not a scene picture";
    return it == toScene_.end() ? 0 : it->second;
  }

  void Centre(int32_t column, int32_t row, ViewObject view) {
    for (uint16_t& image : view.image) image = ToScene(image);
    scene_.SetCentre(column, row, view);
  }

  void Side(int32_t column, int32_t row, ViewSide side) {
    for (int k = 0; k < 4; ++k) {
      side.image[k] = ToScene(side.image[k]);
      side.panel[k] = ToScene(side.panel[k]);
      side.overlayImage[k] = ToScene(side.overlayImage[k]);
    }
    scene_.SetSide(column, row, side);
  }

  OrvaneTools::RgbaImage Render() {
    scene_.Publish();
    DisplayDriverGL& driver = screen_->driver();
    EXPECT_TRUE(driver.BeginScene());
    driver.FillRect(0xFF000000u, 0, 0, 380, 240);
    screen_->display().RenderDungeonView();
    return OrvaneTools::EndFrame(driver);
  }

  Scene scene_;
  std::map<uint16_t, uint16_t> toScene_;
  std::deque<std::string> kept_;
  std::optional<OrvaneTools::OffscreenDisplay> screen_;
};

TEST_F(MapObjectViewGolden, WallsWebsAndAWallOfForce) {
  SMapObject& wall = Add(5, "wall", {Scene::kPitWall});
  SMapObject& web = Add(35, "web", {Scene::kWeb, Scene::kWebTorn});
  SMapObject& force = Add(37, "force", {Scene::kSparkle, Scene::kSparkle, Scene::kForce, Scene::kSparkle});
  Resolve();
  game->animationCounters[2] = 6;  // the wall of force shows its third frame

  SMapCell cell;
  uint16_t light = 256;
  ViewObject view{};
  wall.FillSectionView(nullptr, &cell, view, light);
  Centre(1, 2, view);

  // Webs and the wall of force run across the room, facing the player.
  cell.section3Extra = 1;

  SMapEntry intact;
  view = ViewObject{};
  EXPECT_NE(web.FillSectionView(&intact, &cell, view, light), 0);
  Centre(2, 3, view);
  SMapEntry torn;
  bool changed = false;
  web.OnEvent(SMapObject::kEventHit, nullptr, &torn, nullptr, 0, 0, changed);
  view = ViewObject{};
  EXPECT_NE(web.FillSectionView(&torn, &cell, view, light), 0);
  Centre(4, 3, view);

  SMapEntry on;
  view = ViewObject{};
  EXPECT_EQ(force.FillSectionView(&on, &cell, view, light), 51);
  Centre(3, 1, view);

  scene_.Place(3, 5, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_walls_webs_force"));
}

TEST_F(MapObjectViewGolden, WallDecorationsOfKinds6_9_10And40) {
  using P = Scene::Picture;
  SMapObject& painting = Add(6, "banner", {Scene::kBanner});
  std::vector<P> torchSlots(16, Scene::kNone);
  torchSlots[0] = Scene::kTorch;
  SMapObject& torch = AddObject(9, "torch", {});
  SMapObject& lamp = Add(10, "lamp",
                         {Scene::kPotion, Scene::kNone, Scene::kNone, Scene::kNone, Scene::kNone,
                          Scene::kNone, Scene::kNone, Scene::kNone});
  std::vector<P> brazierSlots(16, Scene::kNone);
  brazierSlots[0] = Scene::kBarrel;
  SMapObject& brazier = AddObject(40, "brazier", {});
  for (P picture : torchSlots) {
    kept_.push_back(Name(picture));
    torch.imageNames.push_back(picture == Scene::kNone ? nullptr : kept_.back().c_str());
  }
  for (P picture : brazierSlots) {
    kept_.push_back(Name(picture));
    brazier.imageNames.push_back(picture == Scene::kNone ? nullptr : kept_.back().c_str());
  }
  // Placement words: across the wall (0..32, 16 the middle) and up it.
  torch.place4 = 16;
  torch.place3 = 14;
  lamp.place4 = 16;
  lamp.place3 = 20;
  Resolve();

  // Each object hangs on the south face of the north wall, seen from the room cell below it.
  SMapCell wallCell;
  uint16_t light = 256;
  const struct {
    SMapObject* object;
    int32_t column;
  } decorations[] = {{&painting, 1}, {&torch, 2}, {&lamp, 3}, {&brazier, 4}};
  for (const auto& d : decorations) {
    ViewSide side{};
    d.object->FillSideView(nullptr, &wallCell, 2, side, light);
    Side(d.column, 1, side);
  }

  scene_.Place(3, 3, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_wall_decorations"));
}

TEST_F(MapObjectViewGolden, StairsBothWaysAndATeleportMidAnimation) {
  SMapObject& stairs = Add(33, "stairs", {Scene::kDoorFrame, Scene::kStairsUp, Scene::kStairsDown});
  // The steps sit in the frame's opening, offset in the pictures' own pixels.
  stairs.hasFrameValues = 1;
  stairs.frameValue1 = 19;
  stairs.frameValue2 = 22;
  SMapObject& teleport =
      Add(25, "teleport", {Scene::kPortal0, Scene::kPortal1, Scene::kPortal2, Scene::kPortal3});
  SMapObject& glow = Add(1, "glow", {Scene::kSparkle});
  Resolve();
  game->animationCounters[2] = 1;  // frames run 1, 2, 3, 2, 1: the second is showing

  uint16_t light = 256;
  SMapCell plain;
  SMapEntry up;
  SMapEntry down;
  down.state = 1;
  ViewObject view{};
  stairs.FillSectionView(&up, &plain, view, light);
  Centre(2, 0, view);
  view = ViewObject{};
  stairs.FillSectionView(&down, &plain, view, light);
  Centre(4, 0, view);

  SMapCell portalCell;
  portalCell.section4Object = game->mapObjects.IndexOf(&glow);
  SMapEntry active;
  active.flags = SMapObject::kEntryVisible;
  view = ViewObject{};
  EXPECT_EQ(teleport.FillSectionView(&active, &portalCell, view, light), 37);
  EXPECT_EQ(view.image[0], teleport.imageIndexes[2]);
  Centre(3, 2, view);

  scene_.Place(3, 4, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_stairs_teleport"));
}

// Doors drawn by their own view operation: the door's picture is the frame that sizes the door, the
// cell's inner object its leaves. Closed, sinking half-way and splitting most of the way.
TEST_F(MapObjectViewGolden, DoorsClosedAndHalfOpen) {
  SMapObject& door = Add(20, "door", {Scene::kDoorFrame, Scene::kDoorLeaf, Scene::kDoorFrame});
  door.hasFrameValues = 1;
  door.frameValue3 = 19;
  door.frameValue4 = 22;
  SMapObject& leaf = Add(1, "leaf", {Scene::kDoorLeaf});
  Resolve();

  const struct {
    int32_t column;
    uint8_t openMode;
    int steps;  // frames of opening, 5 each
  } doors[] = {{1, 0, 0}, {3, 0, 6}, {5, 2, 10}};
  for (const auto& d : doors) {
    SMapCell cell;
    cell.section4Object = game->mapObjects.IndexOf(&leaf);
    cell.section3Extra = d.openMode;
    SMapEntry entry;
    entry.flags = SMapObject::kEntryOff | (d.steps > 0 ? SMapObject::kEntryOpening : 0);
    uint16_t light = 256;
    ViewObject view{};
    door.FillSectionView(&entry, &cell, view, light);
    EXPECT_EQ(view.image[3], door.ImageAt(0));
    for (int i = 0; i < d.steps; ++i) door.Animate(&entry, d.column, 1, &cell, view, 0);
    EXPECT_EQ(view.mode >> 2, 5 * d.steps);
    Centre(d.column, 1, view);
  }
  scene_.Place(3, 6, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_doors"));
}

// Along the north wall a person, a shop door, a chest and a shelf; in the room a flower before and
// after its harvest, a statue, a bush and the four corner pictures of a column cell.
TEST_F(MapObjectViewGolden, FurnishingsPlantsAndCornerPictures) {
  SMapObject& person = Add(12, "person", {Scene::kCreature});
  person.place4 = 16;
  person.place5 = 24;
  SMapObject& door = Add(11, "shopdoor", {Scene::kDoorLeaf, Scene::kDoorLeaf});
  SMapObject& chest = Add(14, "chest", {Scene::kBarrel});
  chest.place4 = 16;
  chest.place5 = 26;
  SMapObject& shelf = Add(17, "shelf", {Scene::kPotion});
  shelf.place4 = 16;
  shelf.place3 = 14;
  SMapObject& flower = Add(13, "flower", {Scene::kBush, Scene::kSparkle});
  flower.text = "herb";
  SMapObject& statue = Add(7, "statue", {Scene::kBarrel});
  SMapObject& column = Add(41, "column", {Scene::kTorch, Scene::kGem});
  SMapObject& corners = Add(27, "corners", {Scene::kTorch});
  Resolve();
  column.frameCount = 2;
  game->animationCounters[0] = 1;

  SMapCell wallCell;
  uint16_t light = 256;
  const struct {
    SMapObject* object;
    int32_t column;
  } onWall[] = {{&person, 1}, {&door, 2}, {&chest, 4}, {&shelf, 5}};
  for (const auto& w : onWall) {
    ViewSide side{};
    w.object->FillSideView(nullptr, &wallCell, 2, side, light);
    Side(w.column, 1, side);
  }

  SMapCell floor;
  SMapEntry growing;
  SMapEntry harvested;
  harvested.flags = SMapObjectFlower::kEntryHarvested;
  ViewObject view{};
  flower.FillSectionView(&growing, &floor, view, light);
  Centre(2, 3, view);
  view = ViewObject{};
  flower.FillSectionView(&harvested, &floor, view, light);
  Centre(4, 2, view);
  view = ViewObject{};
  statue.FillSectionView(nullptr, &floor, view, light);
  Centre(4, 4, view);

  SMapCell columnCell;
  columnCell.section3Object = game->mapObjects.IndexOf(&column);
  columnCell.section3Extra = 0x0F;
  view = ViewObject{};
  corners.FillSectionView(nullptr, &columnCell, view, light);
  Centre(3, 2, view);

  scene_.Place(3, 5, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_furnishings"));
}

// A lever on and off on the north wall, a pressure plate on and off, and a floor trap's spikes in
// their third phase.
TEST_F(MapObjectViewGolden, LeversPlatesAndTrapSpikes) {
  SMapObject& lever = Add(16, "lever", {Scene::kTorch, Scene::kBanner, Scene::kNone, Scene::kNone});
  lever.place4 = 16;
  lever.place3 = 14;
  SMapObject& plate = Add(31, "plate", {Scene::kCoin, Scene::kGem});
  SMapObject& trap = Add(42, "trap", {Scene::kCrack, Scene::kSparkle});
  Resolve();

  SMapCell wallCell;
  uint16_t light = 256;
  SMapEntry on;
  SMapEntry off;
  off.flags = SMapObject::kEntryOff;
  ViewSide side{};
  lever.FillSideView(&on, &wallCell, 2, side, light);
  Side(2, 1, side);
  side = ViewSide{};
  lever.FillSideView(&off, &wallCell, 2, side, light);
  Side(4, 1, side);

  SMapCell floor;
  ViewObject view{};
  plate.FillSectionView(&on, &floor, view, light);
  Centre(2, 3, view);
  view = ViewObject{};
  plate.FillSectionView(&off, &floor, view, light);
  Centre(4, 3, view);

  // The spikes rise in the player's cell; the record is shown in the cell ahead to be seen.
  const uint16_t corners[4][2] = {{0x4000, 0x4000}, {0xC000, 0x4000}, {0xC000, 0xC000}, {0x4000, 0xC000}};
  for (int i = 0; i < 4; ++i) {
    host.trapCorners[0][i][0] = corners[i][0];
    host.trapCorners[0][i][1] = corners[i][1];
  }
  SMapCell trapCell;
  host.playerCell = &trapCell;
  host.facing = 0;
  SMapEntry sprung;
  SMapObjectTrap::SetPhase(sprung, 3);
  view = ViewObject{};
  trap.FillSectionView(&sprung, &trapCell, view, light);
  trap.FillSectionViewExtra(&sprung, &trapCell, view, light);
  EXPECT_EQ(SMapObjectTrap::Phase(sprung), 4);
  Centre(3, 3, view);

  scene_.Place(3, 5, 0);
  EXPECT_TRUE(MatchesGoldenFrame(Render(), "mapobjects_levers_plates_trap"));
}

}  // namespace
}  // namespace OrvaneTest
