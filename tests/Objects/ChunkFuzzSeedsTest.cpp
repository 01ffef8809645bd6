// The seeds of fuzz_world_chunks are what the world writer gives (see
// fuzz/corpus/fuzz_world_chunks/README.md).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Objects/SAbilities.h"
#include "Objects/SAlchemy.h"
#include "Objects/SAttributes.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SItemTypes.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Script/SScriptGlobals.h"
#include "common/ItemTypeChunks.h"
#include "common/ScriptChunkWriter.h"
#include "common/SoundChunkWriter.h"
#include "common/WavWriter.h"
#include "common/WorldRecordWriter.h"
#include "support/ChunkSeeds.h"
#include "support/Golden.h"

namespace {

using OrvaneTools::WorldRecordWriter;
using OrvaneTest::WriterChunk;

// Builds one small table per chunk kind and compares its encoded form with the committed seed.
// Where a kind has two seeds, the file name carries the version. A change to a writer or to the
// values below makes the matching comparison fail until the seed file agrees again.
TEST(ChunkFuzzSeeds, AreWhatTheWorldWriterGives) {
  // Uses EXPECT and not ASSERT, so one seed that differs does not keep the later ones from being
  // compared.
  auto save = [&](const std::string& name, const OrvaneTest::ChunkFuzzInput& input) {
    EXPECT_TRUE(OrvaneTest::MatchesCommittedSeed(input.Encode(), "fuzz/corpus/fuzz_world_chunks/" + name));
  };

  SScriptGlobals globals;
  for (const char* name : {"seed_a", "seed_b"}) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(name);
    globals.records.Add(std::move(global));
  }
  // The first global keeps its default value and the second holds the text "5", so the seed
  // contains both an unset and a set value.
  globals.records[1]->value.SetText("5");
  // TableChunk takes no version, so both seeds carry the same table body. The version goes in
  // through WriterChunk, beside the body.
  save("globals-67.bin", WriterChunk(WorldChunk::kScriptGlobals, 67, WorldRecordWriter::TableChunk(globals)));
  save("globals-133.bin", WriterChunk(WorldChunk::kScriptGlobals, 133, WorldRecordWriter::TableChunk(globals)));

  SQuests quests;
  auto quest = std::make_unique<SQuest>();
  quest->name.SetName("seed_quest");
  quest->title = "Title";
  quest->description = "Description";
  quests.records.Add(std::move(quest));
  save("quests.bin", WriterChunk(WorldChunk::kQuests, 133, WorldRecordWriter::TableChunk(quests)));

  SScenes scenes;
  // The scene's name is stored twice, once in the list of names and once in the scene itself, so
  // the two strings have to be kept the same by hand.
  auto name = std::make_unique<SName>();
  name->SetName("seed_scene");
  scenes.names.Add(std::move(name));
  auto scene = std::make_unique<SScene>();
  scene->name.SetName("seed_scene");
  scene->musicKey = "bmus_main";
  auto page = std::make_unique<SScenePage>();
  page->picture = "seed_page";
  page->text = "Text";
  page->thirdText = "seed_script";
  scene->pages.Add(std::move(page));
  scenes.scenes.Add(std::move(scene));
  save("scenes-100.bin", WriterChunk(WorldChunk::kScenes, 100, WorldRecordWriter::TableChunk(scenes)));
  save("scenes-133.bin", WriterChunk(WorldChunk::kScenes, 133, WorldRecordWriter::TableChunk(scenes)));

  // One sound with its wave inside the chunk, 32 samples of the value 900, and one marked external
  // without a wave.
  std::vector<OrvaneTools::WorldSound> sounds(2);
  sounds[0].name = "seed_sound";
  sounds[0].wave = OrvaneTools::WavWriter::Build16(1, 22050, std::vector<int16_t>(32, 900));
  sounds[1].name = "seed_far";
  sounds[1].external = true;
  save("sounds-133.bin", WriterChunk(WorldChunk::kSounds, 133, OrvaneTools::SoundChunk(sounds)));
  // The 109 seed holds just the sound with its own wave. The removal has to stay after the 133
  // seed, which needs both.
  sounds.pop_back();
  save("sounds-109.bin", WriterChunk(WorldChunk::kSounds, 109, OrvaneTools::SoundChunk(sounds)));

  SRaces races;
  // No row is added by hand to this table, so Init must run before row 1 is given its ability.
  races.Init(nullptr);
  races.rows[1].abilityName.SetName("seed_ability");
  save("races-51.bin", WriterChunk(WorldChunk::kRaces, 51, WorldRecordWriter::TableChunk(races)));
  save("races-133.bin", WriterChunk(WorldChunk::kRaces, 133, WorldRecordWriter::TableChunk(races)));

  // Skills, and the attributes further down, are written as Init leaves them, with no value
  // changed afterwards.
  SSkills skills;
  skills.Init(nullptr);
  save("skills-73.bin", WriterChunk(WorldChunk::kSkills, 73, WorldRecordWriter::TableChunk(skills)));
  save("skills-133.bin", WriterChunk(WorldChunk::kSkills, 133, WorldRecordWriter::TableChunk(skills)));

  SAttributes attributes;
  attributes.Init(nullptr);
  // Source text of two small programs. They share the global "seed_a", which the first sets to 1
  // and the second compares with 2, so the seeds hold a plain call, a write, a read and a
  // conditional block.
  const std::vector<OrvaneTools::ScriptChunkWriter::Program> programs = {
      {"seed_greet", "message(\"Hello\");\nsetglobal(\"seed_a\", 1);\n"},
      {"seed_count", "if (getglobal(\"seed_a\") > 2) {\n  message(\"Three\");\n}\n"},
  };
  save("programs-51.bin", WriterChunk(WorldChunk::kPrograms, 51, OrvaneTools::ScriptChunkWriter::Chunk(programs)));
  save("programs-133.bin",
       WriterChunk(WorldChunk::kPrograms, 133, OrvaneTools::ScriptChunkWriter::Chunk(programs)));

  save("attributes.bin", WriterChunk(WorldChunk::kAttributes, 133, WorldRecordWriter::TableChunk(attributes)));

  // Effects: a fortify skill, a spell by name, a damage per turn, a resistance to a named disease.
  auto effects = [](SEnchantmentList& list) {
    // Each row fills the fields its type needs: the skill effect has a key, the spell and disease
    // effects have a name, and the damage has neither. The strength is signed because the damage
    // row stores -2.
    const struct {
      uint8_t type;
      int16_t strength;
      uint8_t key, mode;
      const char* name;
    } rows[] = {{1, 5, 7, 3, nullptr},
                {31, 2, 0, 2, "seed_spell"},
                {25, -2, 0, 4, nullptr},
                {17, 120, 0, 3, "seed_fever"}};
    // Every call creates new objects, since the list takes ownership of them. The ability, the
    // disease and the wand therefore get four effects each and share none.
    for (const auto& row : rows) {
      auto effect = std::make_unique<SEnchantment>();
      effect->type = row.type;
      effect->strength = row.strength;
      effect->key = row.key;
      effect->mode = row.mode;
      effect->name = row.name;
      effect->range = 1;
      list.entries.Add(std::move(effect));
    }
  };
  SAbilities abilities;
  auto ability = std::make_unique<SAbility>();
  ability->name.SetName("seed_ability");
  ability->displayName = "Ability";
  // The ability holds its effect list as a direct member, as does the disease below, so the list
  // can be filled without being created first.
  effects(ability->effects);
  abilities.records.Add(std::move(ability));
  save("abilities.bin", WriterChunk(WorldChunk::kAbilities, 133, WorldRecordWriter::TableChunk(abilities)));

  SDiseaseTypes diseases;
  auto disease = std::make_unique<SDiseaseType>();
  disease->name.SetName("seed_fever");
  disease->displayName = "Fever";
  effects(disease->effects);
  diseases.records.Add(std::move(disease));
  save("diseases-120.bin", WriterChunk(WorldChunk::kDiseases, 120, WorldRecordWriter::TableChunk(diseases)));
  save("diseases-133.bin", WriterChunk(WorldChunk::kDiseases, 133, WorldRecordWriter::TableChunk(diseases)));

  SAlchemy alchemy;
  auto recipe = std::make_unique<SAlchemyRecipe>();
  recipe->name.SetName("seed_recipe");
  // Two of the recipe's conditions are set, one matched by key and one by name. The rest of the
  // recipe, apart from the strength base, keeps its defaults, and those are part of the seed's
  // bytes too.
  recipe->conditions[0] = {2, 1, nullptr};
  recipe->conditions[1] = {17, 0, "seed_fever"};
  // No table in this test has an item of this name. The link is just a string, so the recipe can
  // be written without its product.
  recipe->productName = "seed_potion";
  recipe->strengthBase = 5;
  alchemy.records.Add(std::move(recipe));
  save("alchemy.bin", WriterChunk(WorldChunk::kAlchemy, 133, WorldRecordWriter::TableChunk(alchemy)));

  // Item tables: a picture, an animation, a class and three types (a sword, a wand, arrows).
  SItemTypes items;
  // The four item tables refer to each other by name: the types name the class, and the class
  // names the picture and the animation. Renaming one of them means changing the strings that
  // point at it.
  auto picture = std::make_unique<SItemPicture>();
  picture->name.SetName("seed_isword");
  picture->noImage = 0;
  picture->mediaVariants.Add("seed_iswordred");
  items.pictures.Add(std::move(picture));
  auto swing = std::make_unique<SItemAnimation>();
  swing->name.SetName("seed_swing");
  swing->kind = 4;
  swing->soundName = "seed_whoosh";
  swing->imageNames.Add("seed_swing1");
  swing->imageNames.Add("seed_swing2");
  items.animations.Add(std::move(swing));
  auto sword = std::make_unique<SItemClass>();
  sword->name.SetName("seed_sword");
  sword->pictureName = "seed_isword";
  sword->iconName = "seed_isword";
  sword->animationName = "seed_swing";
  items.classes.Add(std::move(sword));
  // All three rows use the class "seed_sword"; what tells them apart is the pair of item class and
  // subclass.
  const struct {
    const char* name;
    uint8_t itemClass, subclass;
  } types[] = {{"seed_sword", 1, 1}, {"seed_wand", 9, 4}, {"seed_arrows", 1, 11}};
  for (const auto& row : types) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName(row.name);
    type->className = "seed_sword";
    type->displayName = row.name;
    type->itemClass = row.itemClass;
    type->subclass = row.subclass;
    type->price = 40;
    type->damageMin = 2;
    type->damageMax = 6;
    type->level = 1;
    // Of the three rows only the wand has item class 9, so the chunk contains types both with and
    // without an effect list. The list has to be created before it is filled, unlike the
    // ability's.
    if (row.itemClass == 9) {
      type->effects = std::make_unique<SEnchantmentList>();
      effects(*type->effects);
    }
    items.types.Add(std::move(type));
  }
  save("items-47.bin", WriterChunk(WorldChunk::kItemTypes, 47, OrvaneTools::ItemTypeChunks(items)));
  save("items-133.bin", WriterChunk(WorldChunk::kItemTypes, 133, OrvaneTools::ItemTypeChunks(items)));
}

}  // namespace
