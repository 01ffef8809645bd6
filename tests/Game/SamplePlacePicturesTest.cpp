// The sample pictures of places fit where the game shows them: the interiors' scenes in their square,
// doors in their doorways, the standing teleport, the wall decorations whose lit frames take the
// unlit picture's place, and the isle's nest, which is a nest and not the travellers' sack.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/SInteriorPictures.h"
#include "support/ExplorationRecorder.h"
#include "support/SampleGameTest.h"

namespace {

// View units: a cell is 336 wide, a storey 240 high.
constexpr int32_t kCell = 336;
constexpr int32_t kStorey = 240;

class SamplePlacePictures : public OrvaneTest::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    StartGame();
    ASSERT_TRUE(game().saveManager.StartNewGame());
  }
  // A picture by name, loaded (its size is read from its pixels).
  const SMediaObject& Picture(const char* name) {
    SMediaObject* picture = game().mediaStore.FindImage(name);
    EXPECT_NE(picture, nullptr) << name;
    static const SMediaObject none;
    if (picture == nullptr) return none;
    picture->Load();
    return *picture;
  }
  // The size the first-person view gives a picture file.
  struct Extent {
    int32_t width, height;
  };
  Extent ViewSize(const char* name) {
    const SMediaObject& picture = Picture(name);
    return {SMediaObject::SpriteExtent(picture.GetWidth(), picture.scale),
            SMediaObject::SpriteExtent(picture.GetHeight(), picture.scale)};
  }
  // The picture names of a map object, "-" for an empty slot.
  std::vector<std::string> Pictures(const char* object) {
    std::vector<std::string> names;
    const SMapObject* found = game().mapObjects.Find(object);
    EXPECT_NE(found, nullptr) << object;
    if (found != nullptr)
      for (const char* name : found->imageNames) names.push_back(name != nullptr ? name : "-");
    return names;
  }
};

// The interior screen shows its scene in a square: the scene's picture is square, so that it is not
// squeezed, and the frames of its fire lie within it.
TEST_F(SamplePlacePictures, TheInteriorScenesAreSquareAndHoldTheirFrames) {
  for (const char* scene : {"base_shop", "base_inn"}) {
    const SInteriorPicture* interior = game().interiorPictures.Find(scene);
    ASSERT_NE(interior, nullptr) << scene;
    ASSERT_GT(interior->frames.size(), 1u) << scene;
    const SMediaObject& base = Picture(interior->frames[0].pictureName);
    EXPECT_EQ(base.GetWidth(), base.GetHeight()) << scene;
    for (size_t i = 1; i < interior->frames.size(); ++i) {
      const SInteriorFrame& frame = interior->frames[i];
      const SMediaObject& overlay = Picture(frame.pictureName);
      EXPECT_LE(frame.x + overlay.GetWidth(), base.GetWidth()) << scene << " frame " << i;
      EXPECT_LE(frame.y + overlay.GetHeight(), base.GetHeight()) << scene << " frame " << i;
    }
  }
  EXPECT_NE(std::string(game().interiorPictures.Find("base_shop")->frames[0].pictureName),
            game().interiorPictures.Find("base_inn")->frames[0].pictureName)
      << "the smithy and the inn each have their own scene";
}

// The door of the village's houses stands on the floor in the middle of its wall: as high as a door
// (three quarters of a storey or more, but within it) and about half a cell wide.
TEST_F(SamplePlacePictures, AHouseDoorFillsItsDoorway) {
  const std::vector<std::string> door = Pictures("bres_shopdoor");
  ASSERT_FALSE(door.empty());
  const Extent size = ViewSize(door[0].c_str());
  EXPECT_GE(size.height, kStorey * 3 / 4);
  EXPECT_LE(size.height, kStorey);
  EXPECT_GE(size.width, kCell / 3);
  EXPECT_LE(size.width, kCell * 2 / 3);
}

// A teleport stands in its cell as high as a door; its pictures (off, then the frames) share one size,
// and the light over its slab is no wider than the arch.
TEST_F(SamplePlacePictures, ATeleportStandsAsHighAsADoor) {
  const std::vector<std::string> teleport = Pictures("bres_teleport");
  ASSERT_EQ(teleport.size(), 4u);
  const Extent off = ViewSize(teleport[0].c_str());
  EXPECT_GE(off.height, kStorey * 3 / 4);
  EXPECT_LE(off.height, kStorey);
  for (const std::string& frame : teleport) {
    const Extent size = ViewSize(frame.c_str());
    EXPECT_EQ(size.width, off.width) << frame;
    EXPECT_EQ(size.height, off.height) << frame;
  }
  for (const std::string& glow : Pictures("bres_teleportglow"))
    EXPECT_LE(ViewSize(glow.c_str()).width, off.width) << glow;
}

// The burning frames of a torch and a wall lamp, and the two positions of a lever, take the still
// picture's place on the wall: each has the still picture's size, and none is another thing's picture.
TEST_F(SamplePlacePictures, WallDecorationsFramesMatchTheirStillPicture) {
  struct Case {
    const char* object;
    std::vector<int> frames;  // picture positions drawn in the still picture's place
  };
  const Case cases[] = {
      {"bres_torch", {1, 2, 3, 9, 10, 11}},
      {"bres_walllamp", {2, 3, 5}},
      {"bres_lever", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> pictures = Pictures(c.object);
    ASSERT_FALSE(pictures.empty()) << c.object;
    const Extent still = ViewSize(pictures[0].c_str());
    for (int position : c.frames) {
      ASSERT_LT(size_t(position), pictures.size()) << c.object;
      const Extent frame = ViewSize(pictures[position].c_str());
      EXPECT_EQ(frame.width, still.width) << c.object << " " << pictures[position];
      EXPECT_EQ(frame.height, still.height) << c.object << " " << pictures[position];
    }
  }
  // The lamp burns with its own flame, not the torch's.
  for (const std::string& name : Pictures("bres_walllamp")) EXPECT_EQ(name.find("torch"), std::string::npos);
}

// A banner is laid over a whole wall face: its picture has the face's shape (336 by 240).
TEST_F(SamplePlacePictures, ABannerHasTheShapeOfAWallFace) {
  const SMediaObject& banner = Picture(Pictures("bres_banner")[0].c_str());
  ASSERT_GT(banner.GetHeight(), 0);
  const float shape = float(banner.GetWidth()) / float(banner.GetHeight());
  EXPECT_NEAR(shape, float(kCell) / float(kStorey), 0.1f);
}

// The isle's ledge holds a nest of its own.
TEST_F(SamplePlacePictures, TheIslesNestIsANest) {
  SGame& g = game();
  SDungeonMap* map = g.worldList.FindMap("isle_cove");
  ASSERT_NE(map, nullptr);
  SDungeonMap* found = nullptr;
  const SMapEntry* entry = g.worldList.FindWorld("isle")->FindEntry("isle_cove_nest", &found);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(found, map);
  const OrvaneTest::LoadedDungeonCells loaded(*map);
  const SMapCell& nest = loaded.At(entry->x, entry->y);
  const SMapObject* object = g.mapObjects.ObjectAt(nest.section3Object);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->imageNames[0], "base_nest");
  EXPECT_NE(object, g.mapObjects.Find("base_supplies")) << "not the travellers' sack";
}

}  // namespace
