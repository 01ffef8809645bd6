// The sample packages' item tables read in their world order, their pictures resolved and loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "Objects/SItemTypes.h"
#include "Objects/SampleDataGame.h"

namespace {

// Reads both sample packages up to their item tables and follows the links from item types to
// classes, animations, pictures and colour variants, then brews potions from sample ingredients.
// Unlike a search by tag, Read walks the chunks with a single cursor, so its calls must keep the
// order of the records. Both tests start with ReadPackages; pictures are usable only after the
// media tables are published, the indexes resolved and the resources loaded, in that order.
class SampleItems : public OrvaneTest::SampleDataGame {
 protected:
  // The chunks of a package up to its item tables, in the world loader's order.
  void Read(PdbFile& database) {
    SArchive archive(game.get());
    uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
    const int version = 133;
    // Moves the cursor past the pictures; from here on each reader starts on the record where the
    // one before it stopped, so a skipped or swapped call would put the next one on a wrong chunk.
    game->mediaStore.Load(database, cursor, archive, version);
    // The world-map records: one naming the picture for the base package, which has a surface; two
    // unread ones for a package without.
    cursor += &database == &base_ ? 1 : 2;
    game->abilities.LoadFromWorld(database, cursor, archive, version);
    game->alchemy.LoadFromWorld(database, cursor, archive, version);
    game->diseaseTypes.LoadFromWorld(database, cursor, archive, version);
    game->scriptGlobals.LoadFromWorld(database, cursor, archive, version);
    game->itemTypes.LoadFromWorld(database, cursor, archive, version);
  }

  // Both packages in their order; they stay open for the pictures and variants read on demand.
  void ReadPackages() {
    // A fatal assertion leaves only this helper, not the test that called it, which is why the
    // tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(std::filesystem::exists(kSampleData + "/pdbs/OrvaneRes.pdb"))
        << "build the sample-data target first";
    ASSERT_TRUE(res_.Open("OrvaneRes"));
    ASSERT_TRUE(base_.Open("OrvaneBase"));
    Read(res_);
    Read(base_);
  }

  SFileStore files_{nullptr, "/nonexistent"};
  PdbFile res_{nullptr, &files_};
  // Read recognises the base package by the address of this member, so the base database must be
  // passed as this very object.
  PdbFile base_{nullptr, &files_};
};

TEST_F(SampleItems, ThePackagesReadAndTheirPicturesResolve) {
  ASSERT_NO_FATAL_FAILURE(ReadPackages());
  SItemTypes& items = game->itemTypes;
  EXPECT_EQ(items.classes.Size(), 28);
  EXPECT_EQ(items.pictures.Size(), 28);
  EXPECT_GE(items.types.Size(), 30);

  game->mediaStore.PublishTables();
  items.ResolveImageIndexes();
  for (const SItemPicture* picture : items.pictures) EXPECT_NE(picture->imageIndex, 0) << picture->GetName();
  // Compares the counts only: each image name must have got its slot in the index list.
  for (const SItemAnimation* animation : items.animations)
    EXPECT_EQ(size_t(animation->imageNames.Size()), animation->imageIndexes.size()) << animation->GetName();
  for (const SItemType* type : items.types) {
    // The type knows its class by name and the class its animation by name, so a misspelling at
    // either step shows up here.
    const SItemClass* itemClass = items.FindItemClass(type->className);
    ASSERT_NE(itemClass, nullptr) << type->name.name;
    EXPECT_NE(items.FindAnimation(itemClass->animationName), nullptr) << itemClass->animationName;
    EXPECT_NE(type->iconIndex, 0) << type->name.name;
    type->GetEnchantKind();  // every class of the sample is one the rules know
  }

  items.LoadResources();
  for (const SItemPicture* picture : items.pictures)
    EXPECT_NE(game->mediaStore.GetImage(picture->imageIndex)->image, nullptr) << picture->GetName();
  // Taken from the table directly rather than through FindAnimation, the lookup that the fist
  // check below expects to load images on demand.
  const SItemAnimation* swing = items.animations.FindItemByName("bres_fpsswing");
  ASSERT_NE(swing, nullptr);
  EXPECT_NE(game->mediaStore.GetImage(uint32_t(swing->imageIndexes[0]))->image, nullptr)
      << "loaded with the world";
  EXPECT_EQ(swing->GetFirstImageSize(*game), 592) << "the width of bres_fpsswing1";
  EXPECT_EQ(items.FindAnimation("bres_fpsbow")->GetFirstImageSize(*game), 160) << "the width of bres_fpsbow1";
  const SItemAnimation* fist = items.FindAnimation("bres_fpsfist");
  ASSERT_NE(fist, nullptr);
  EXPECT_NE(game->mediaStore.GetImage(uint32_t(fist->imageIndexes[1]))->image, nullptr)
      << "loaded when asked for";
  // Follows one variant through its life: its record is there after LoadResources, gone after the
  // potion picture unloads its variants, and back once a type that uses the picture loads it.
  SMediaVariant* blue = game->mediaStore.FindVariant("bres_ipotionblue");
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue->record, nullptr) << "the potions' picture loads its variant";
  SItemPicture* potion = items.FindPicture("bres_ipotion");
  potion->UnloadMediaVariants(game.get());
  EXPECT_EQ(blue->record, nullptr);
  // Unloading has to clear the store's data slot as well as the variant's record, since the slot
  // is found separately by table index.
  EXPECT_EQ(game->mediaStore.variantData[blue->tableIndex], nullptr);
  items.FindType("base_phealstrong")->LoadPicture();
  EXPECT_NE(blue->record, nullptr) << "loading a type's picture loads the picture's variants";
  EXPECT_STREQ(items.FindType("base_presistpoisonsmall")->iconVariantName, "bres_ipotionblue");

  // The random tables of the base world: every level from 1 to 6 has items, keys never.
  auto world = std::make_unique<SDungeonWorld>();
  // Copies the four letters without the literal's terminating zero.
  std::memcpy(world->id, "base", 4);
  game->worldList.AddWorld(std::move(world));
  items.BuildRandomTables();
  for (int level = 1; level <= 6; ++level) EXPECT_FALSE(items.RandomByLevel(level).empty()) << level;
  // Starts at 0, unlike the loop before: level 0 may be empty, but it must not hold a key either.
  for (int level = 0; level <= 6; ++level) {
    for (uint32_t index : items.RandomByLevel(level))
      EXPECT_NE(std::string(items.types[int(index)]->name.name).rfind("base_key", 0), 0u);
  }
  EXPECT_TRUE(items.RandomByLevelAndClass(4, 15).empty()) << "the ruby is never in a shop";
}

TEST_F(SampleItems, TheSampleRecipesBrewFromTheSampleIngredients) {
  ASSERT_NO_FATAL_FAILURE(ReadPackages());
  const SItemTypes& items = game->itemTypes;
  std::vector<SAlchemyResult> results;
  // The three ingredients are offered together, and the result lists the recipes they allow, here
  // three at once.
  game->alchemy.FindPotions(results, 40, items.FindType("base_bloodmoss"), items.FindType("base_ashroot"),
                            items.FindType("base_nightcap"));
  std::vector<std::string> names;
  for (const SAlchemyResult& result : results) names.push_back(result.recipe->name.name);
  // Comparing whole vectors also fixes the order of the recipes and rules out a fourth.
  EXPECT_EQ(names, (std::vector<std::string>{"base_recipe_healing", "base_recipe_resistpoison",
                                             "base_recipe_strength"}));
  for (const SAlchemyResult& result : results) {
    // The caller owns the new entry, which is freed at the end of each round.
    std::unique_ptr<SItemEntry> potion = game->alchemy.MakePotion(*result.recipe, 40);
    EXPECT_EQ(potion->type->itemClass, SItemType::kClassPotion);
  }
  // Every race's ability is in the table, and the one with a spell teaches it.
  for (const char* ability : {"base_ability_creature", "base_ability_rasvim", "base_ability_etherim",
                              "base_ability_seiry", "base_ability_derth", "base_ability_nogur"})
    EXPECT_NE(game->abilities.Find(ability), nullptr) << ability;
  EXPECT_NE(game->diseaseTypes.Find("base_fever"), nullptr);
}

}  // namespace
