// The sample packages' map objects read in their world order and their pictures resolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "MapObjects/SMapObjectDoor.h"
#include "MapObjects/SMapObjectFlower.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SampleDataGame.h"

namespace {

class SampleMapObjects : public OrvaneTest::SampleDataGame {
 protected:
  void SetUp() override {
    SampleDataGame::SetUp();
    game->mapObjects.Init(game.get());
  }

  // The chunks of a package up to its map objects, in the world loader's order.
  void Read(PdbFile& database) {
    SArchive archive(game.get());
    uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
    const int version = 133;
    game->mediaStore.Load(database, cursor, archive, version);
    // The world-map records: one naming the picture for the base package, which has a surface; two
    // unread ones for a package without.
    cursor += &database == &base_ ? 1 : 2;
    game->abilities.LoadFromWorld(database, cursor, archive, version);
    game->alchemy.LoadFromWorld(database, cursor, archive, version);
    game->diseaseTypes.LoadFromWorld(database, cursor, archive, version);
    game->scriptGlobals.LoadFromWorld(database, cursor, archive, version);
    game->itemTypes.LoadFromWorld(database, cursor, archive, version);
    game->mapObjects.LoadFromWorld(database, cursor, archive, version);
  }

  SFileStore files_{nullptr, "/nonexistent"};
  PdbFile res_{nullptr, &files_};
  PdbFile base_{nullptr, &files_};
};

TEST_F(SampleMapObjects, ThePackagesReadAndEveryPictureResolves) {
  ASSERT_TRUE(std::filesystem::exists(kSampleData + "/pdbs/OrvaneRes.pdb"))
      << "build the sample-data target first";
  ASSERT_TRUE(res_.Open("OrvaneRes"));
  ASSERT_TRUE(base_.Open("OrvaneBase"));
  Read(res_);
  Read(base_);
  game->mediaStore.PublishTables();
  SMapObjects& objects = game->mapObjects;
  objects.ResolveImageIndexes();
  EXPECT_EQ(objects.GetFirstTexture(), objects.Find("bres_wall_stone"));
  ASSERT_NE(objects.Find("base_water"), nullptr);
  struct Row {
    const char* name;
    int kind, frames, frames2, animated;
  };
  const Row rows[] = {
      {"bres_door01", 20, 0, 0, 1},      {"bres_gate01", 22, 0, 0, 1},  {"bres_teleport", 25, 3, 0, 1},
      {"bres_torch", 9, 3, 3, 1},        {"bres_brazier", 40, 3, 0, 1}, {"bres_walllamp", 10, 2, 1, 1},
      {"bres_wallofforce", 37, 4, 0, 1}, {"bres_stair02", 33, 0, 0, 1}, {"bres_ladder", 7, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const SMapObject* object = objects.Find(row.name);
    ASSERT_NE(object, nullptr) << row.name;
    EXPECT_EQ(object->kind, row.kind) << row.name;
    EXPECT_EQ(object->frameCount, row.frames) << row.name;
    EXPECT_EQ(object->frameCount2, row.frames2) << row.name;
    EXPECT_EQ(object->animated, row.animated) << row.name;
  }
  EXPECT_NE(objects.Find("bres_hatch")->flags & SMapObject::kFlagPassage, 0);
  EXPECT_NE(objects.Find("bres_torch")->flags & SMapObject::kFlagDaySilent, 0);
  EXPECT_EQ(objects.Find("bres_gate01")->LinkedObject(), objects.Find("bres_animfire"));
}

// The first-person view stands a door's or stairs' frame at its cell's near edge only when the frame
// is one cell (336 view units) wide; a narrower one is pushed cells beyond its cell. The leaves and
// the view down the stairs fill the opening at their placements.
TEST_F(SampleMapObjects, DoorAndStairFramesSpanTheirCellAndHoldTheirLeaves) {
  ASSERT_TRUE(res_.Open("OrvaneRes"));
  ASSERT_TRUE(base_.Open("OrvaneBase"));
  Read(res_);
  Read(base_);
  game->mediaStore.PublishTables();
  SMapObjects& objects = game->mapObjects;
  objects.ResolveImageIndexes();
  const SMediaStore& media = game->mediaStore;
  SMapObject* leaf = objects.Find("bres_doorleaf01");
  ASSERT_NE(leaf, nullptr);
  leaf->LoadResources();
  const struct {
    const char* name;
    int inner;  // picture position drawn in the opening; -1 for the door's leaf object
  } frames[] = {{"bres_door01", -1},
                {"bres_gate01", -1},
                {"bres_stair01", 1},
                {"bres_stair01", 2},
                {"bres_stair02", 1}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    SMapObject* object = objects.Find(f.name);
    ASSERT_NE(object, nullptr);
    object->LoadResources();
    const uint16_t frame = object->ImageAt(0);
    const int32_t width = media.GetSpriteWidth(frame, false);
    const int32_t height = media.GetSpriteHeight(frame, false);
    EXPECT_EQ(width, 336);
    EXPECT_GE(height, 230);
    EXPECT_LE(height, 240) << "a storey high";
    // The inner picture's placement: frame values in the frame's pixels, else view units.
    const uint16_t inner = f.inner < 0 ? leaf->ImageAt(0) : object->ImageAt(f.inner);
    int32_t x = object->defaultFrame[f.inner < 0 ? 2 : 0], y = object->defaultFrame[f.inner < 0 ? 3 : 1];
    if (object->hasFrameValues != 0) {
      x = (f.inner < 0 ? object->frameValue3 : object->frameValue1) * width /
          media.GetSpriteWidth(frame, true);
      y = (f.inner < 0 ? object->frameValue4 : object->frameValue2) * height /
          media.GetSpriteHeight(frame, true);
    }
    EXPECT_GE(x, 30);
    EXPECT_LE(x + media.GetSpriteWidth(inner, false), 336 - 30);
    EXPECT_NEAR(y + media.GetSpriteHeight(inner, false), height, 3) << "standing on the floor";
  }
}

// The sample flower gives the base world's herbs: the plain one on a plain plant, the red petal on
// the red plant, whose icon is recoloured as the plant is.
TEST_F(SampleMapObjects, TheFlowerGivesTheHerbOfItsPlant) {
  ASSERT_TRUE(res_.Open("OrvaneRes"));
  ASSERT_TRUE(base_.Open("OrvaneBase"));
  Read(res_);
  Read(base_);
  game->mediaStore.PublishTables();
  game->mapObjects.ResolveImageIndexes();
  auto* flower = static_cast<SMapObjectFlower*>(game->mapObjects.Find("bres_flower"));
  ASSERT_NE(flower, nullptr);
  const SItemType* plain = flower->FindHarvestItem(nullptr);
  const SItemType* red = flower->FindHarvestItem(game->mediaStore.FindVariant("bres_flower06red"));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(red, nullptr);
  EXPECT_STREQ(plain->name.name, "base_bloodmoss");
  EXPECT_STREQ(red->name.name, "base_redpetal");
  EXPECT_EQ(game->mapObjects.Find("bres_cauldron")->frameCount, 2);
}

}  // namespace
