// The sample packages' map objects read in their world order and their pictures resolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "MapObjects/SMapObjectDoor.h"
#include "MapObjects/SMapObjectFlower.h"
#include "Objects/SItemType.h"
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
      {"bres_torch", 9, 2, 2, 1},        {"bres_brazier", 40, 3, 0, 1}, {"bres_walllamp", 10, 2, 1, 1},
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
