// The sample packages' spell effects, monster looks and types and skies read and resolved against
// the pictures of the built sample data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/WorldChunkOrder.h"
#include "Main/GameSetup.h"
#include "Objects/SampleDataGame.h"

namespace {

// Loads both sample packages into one game and checks that the names in their monster, spell and
// sky tables lead to pictures that exist. Read fills the tables of one package, jumping to each
// group of chunks with FindChunk, and runs once per package, so the counts in the test are totals
// over both. Only then are the media tables published and the names turned into image indexes,
// where 0 means that nothing was found.
class SampleCreatures : public OrvaneTest::SampleDataGame {
 protected:
  void SetUp() override {
    SampleDataGame::SetUp();
    game->spellEffects.SetGame(game.get());
    game->skies.SetGame(game.get());
  }

  // The first chunk record from 4000 on that starts with the tag and whose next record starts with
  // the tag of the chunk after it (picture and program records start otherwise).
  static uint32_t FindChunk(PdbFile& database, uint8_t tag, uint8_t nextTag) {
    // The loop ends at 0xFFFE so that id + 1 still fits a 16-bit record number, 0xFFFF at most.
    for (uint32_t id = WorldChunkOrder::kFirstChunkRecord; id < 0xFFFF; ++id) {
      std::unique_ptr<PdbRecord> record = database.ReadRecord(uint16_t(id));
      // The first missing id ends the search, so the records have to be numbered without gaps from
      // the first chunk record on.
      if (record == nullptr) break;
      if (record->size == 0 || record->data[0] != tag) continue;
      std::unique_ptr<PdbRecord> next = database.ReadRecord(uint16_t(id + 1));
      if (next != nullptr && next->size > 0 && next->data[0] == nextTag) return id;
    }
    // A non-fatal failure, because gtest's fatal assertions can't be used in a function that
    // returns a value.
    ADD_FAILURE() << "no chunk " << int(tag) << " in " << database.GetName();
    return 0;
  }

  void Read(PdbFile& database) {
    SArchive archive(game.get());
    uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
    game->mediaStore.Load(database, cursor, archive, 133);
    cursor = FindChunk(database, 28, 30);
    game->monsterTypes.LoadFromWorld(database, cursor, archive, 133);
    cursor = FindChunk(database, '0', 3);
    game->spellEffects.LoadFromWorld(database, cursor, archive, 133);
    // No search here: the spells chunk is the one that follows the effects, so the cursor the
    // effects leave behind is already on it.
    game->spells.LoadFromWorld(database, cursor, archive, 133);
    cursor = FindChunk(database, 'B', 39);
    game->skies.LoadFromWorld(database, cursor, archive, 133);
  }

  // Declared before the two databases that hold its address, so it is destroyed after them.
  SFileStore files_{nullptr, "/nonexistent"};
  PdbFile res_{nullptr, &files_};
  PdbFile base_{nullptr, &files_};
};

TEST_F(SampleCreatures, LooksEffectsAndSkiesResolveAgainstTheBuiltPictures) {
  ASSERT_TRUE(std::filesystem::exists(kSampleData + "/pdbs/OrvaneRes.pdb"))
      << "build the sample-data target first";
  ASSERT_TRUE(res_.Open("OrvaneRes"));
  ASSERT_TRUE(base_.Open("OrvaneBase"));
  Read(res_);
  Read(base_);
  SMonsterTypes& types = game->monsterTypes;
  EXPECT_EQ(types.appearances.Size(), 8);
  EXPECT_GE(types.types.Size(), 5);
  for (const SMonsterType* type : types.types) EXPECT_NE(type->appearance, nullptr) << type->name.name;
  EXPECT_EQ(game->spells.records.Size(), 26);
  EXPECT_EQ(game->skies.records.Size(), 9);

  // Has to come before the resolving calls, which look the names up among the published pictures.
  game->mediaStore.PublishTables();
  types.ResolveImageIndexes();
  game->spellEffects.ResolveImageIndexes();
  game->skies.ResolveImageIndexes();
  for (const SMonsterAppearance* look : types.appearances) {
    for (int slot = 0; slot < look->GetImageCount(); ++slot)
      EXPECT_NE(look->GetImageIndex(slot), 0) << look->GetName() << " " << slot;
  }
  const SMonsterAppearance* villager = types.FindAppearance("bres_villageman");
  ASSERT_NE(villager, nullptr);
  EXPECT_EQ(villager->GetImageCount(), 28);
  EXPECT_NE(types.FindType("base_cyclops")->paralysedVariantIndex, 0);
  for (const SSpell* spell : game->spells.records) {
    for (const char* animation : {spell->aimedAnimation, spell->selfAnimation}) {
      if (animation != nullptr) {
        EXPECT_NE(game->spellEffects.Find(animation), nullptr) << animation;
      }
    }
  }
  ASSERT_NE(game->spellEffects.Find("bres_bleed"), nullptr);
  EXPECT_EQ(game->spellEffects.Find("bres_bleed")->imageIndexes.size(), 3u);

  SSkies::Choice choice;
  choice.light = 0;
  // Hour 23 is night, so the day and dusk presets are out and the night preset nearest to cloud
  // level 40 is expected.
  game->skies.SelectForHour(23, 40, choice);
  EXPECT_EQ(choice.pictureIndex, game->mediaStore.FindImage("base_skynight50")->tableIndex);
}

}  // namespace
