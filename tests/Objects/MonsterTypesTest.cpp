// Monster looks and types: their two world chunks (hand-laid and through the writer on both sides of
// every gate), the creature sprite frames, picture resolution and the small rules over looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/SMediaObject.h"
#include "Objects/SMonsterTypes.h"
#include "TablesGame.h"
#include "common/CreatureChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::WorldRecordWriter;

void ReadFixture(SMonsterTypes& types, const std::vector<Bytes>& records, int version) {
  EXPECT_EQ(ReadChunkFixture(records,
                             [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                               types.LoadFromWorld(file, cursor, archive, version);
                             }),
            4002u);
}

// Writes the looks and types into a world and reads them back; the names of the types' and the looks'
// records go to `typesRecord` and `looksRecord` before they are read.
void ReadBack(SMonsterTypes& written, SMonsterTypes& read, int version, std::string* typesRecord = nullptr,
              std::string* looksRecord = nullptr) {
  WorldRecordWriter::Header header;
  header.version = static_cast<uint8_t>(version);
  header.worldId = "test";
  WorldRecordWriter writer(header);
  writer.SetChunk(WorldChunk::kMonsterTypes, OrvaneTools::MonsterTypeChunks(written));
  OpenedWorld world(writer.Database("OrvaneTest"));
  uint32_t cursor = writer.ChunkStarts().at(WorldChunk::kMonsterTypes);
  if (typesRecord != nullptr) *typesRecord = "OrvaneTest record " + std::to_string(cursor + 1);
  if (looksRecord != nullptr) *looksRecord = "OrvaneTest record " + std::to_string(cursor);
  SArchive archive(nullptr);
  read.LoadFromWorld(world.file(), cursor, archive, version);
}

// Adds a look of that many pictures, "pic0" onwards, with the slot `empty` (when not -1) left empty.
void AddLook(SMonsterTypes& written, const char* name, uint8_t category, int pictures, int empty = -1) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 0; i < 28; ++i) all.push_back("pic" + std::to_string(i));
    return all;
  }();
  auto look = std::make_unique<SMonsterAppearance>();
  look->name.SetName(name);
  for (int i = 0; i < pictures; ++i)
    look->imageNames.push_back(i == empty ? nullptr : names[size_t(i)].c_str());
  look->storedImageCount = pictures;
  look->category = category;
  written.appearances.Add(std::move(look));
}

const Bytes kLooks = {
    28,  0,   1,   0,       // chunk tag, pad, one look
    29,  'w', 0,   0,   0,  // tag, name "w", textA and textB empty
    0,   10,  0,            // pad, ten pictures
    'a', 0,   'b', 0,   'c', 0, 'd', 0, 'e', 0, 'f', 0, 'g', 0, 'h', 0, 'i', 0, 'j', 0,  // the picture names
    'p', 0,                                                                              // paralysed variant
    0,   0,   0,   'i', 0,  // attack, hurt, death sounds empty, idle sound "i"
    0,                      // pad
    1,   0,   2,   0,   3,   0, 4,   0, 5,   0, 6,   0, 7,   0, 8,   0, 9,   0, 10,  0,  // base stats
    2,   0,                                                                              // category, pad
    5,   1,                                                                              // image usage 0x105
    3,   1,   1,  // elevation, walk flags
    0,   0,   0,  // pad, no variant names
    2,   'm', 0,  // attack kind, missile animation
    0,   0,   0,  // pad, the media-variant block: none
};
const Bytes kTypes = {
    30,  0,   1,  0,                                                      // chunk tag, pad, one type
    31,  't', 0,  'w', 0,                                                 // tag, name, look
    'T', 0,   0,  0,                                                      // display name, variant, npc name
    0,   0,   0,  0,   0,                                                 // pad, no effects, no loot
    1,   0,   2,  0,   3, 0, 40, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0,  // stats
    2,   3,   12, 1,   0,  // category, level, flags, attack kind, missile variant
    7,   0,   0,           // perception, walk flags
};

TEST(MonsterTypeChunks, HandLaidRecordsReadEveryField) {
  SMonsterTypes types;
  ReadFixture(types, {kLooks, kTypes}, 133);
  const SMonsterAppearance* look = types.FindAppearance("w");
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetImageCount(), 10);
  EXPECT_STREQ(look->imageNames[1], "b");
  EXPECT_STREQ(look->imageNames[9], "j");
  EXPECT_STREQ(look->paralysedVariantName, "p");
  EXPECT_STREQ(look->idleSound, "i");
  EXPECT_EQ(look->attackSound, nullptr);
  EXPECT_EQ(look->baseStats[9], 10);
  EXPECT_EQ(look->category, 2);
  EXPECT_EQ(look->imageUsage, 0x105);
  EXPECT_EQ(look->elevation, 3);
  EXPECT_EQ(look->walkFlagC, 1);
  EXPECT_EQ(look->attackKind, 2);
  EXPECT_STREQ(look->missileAnimation, "m");
  const SMonsterType* type = types.FindType("t");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->appearance, look);
  EXPECT_STREQ(type->displayName, "T");
  EXPECT_EQ(type->maxHitPoints, 40);
  EXPECT_EQ(type->level, 3);
  EXPECT_EQ(type->perception, 7);
  EXPECT_EQ(types.FindType(nullptr), nullptr);
  EXPECT_EQ(types.FindType("T"), nullptr);
  EXPECT_EQ(types.keptRecords.Size(), 2);
}

TEST(MonsterTypeChunks, WrongChunkTagsAndUnknownLooksAreFatal) {
  SMonsterTypes types;
  Bytes looks = kLooks;
  looks[0] = 30;
  EXPECT_FATAL_AT(ReadFixture(types, {looks, kTypes}, 133), "Core/SArchive", 140);
  Bytes unknown = kTypes;
  unknown[7] = 'x';
  SMonsterTypes other;
  EXPECT_FATAL_DETAIL(ReadFixture(other, {kLooks, unknown}, 133), FatalHead("Objects/SMonsterType", 95),
                      "Monster type \"t\" in OrvaneTest record 4001 names the unknown look \"x\"");
}

TEST(MonsterTypeChunks, CategoriesPastThePersonAreFatal) {
  Bytes looks = kLooks;
  looks[60] = 5;  // the look's category
  SMonsterTypes first;
  EXPECT_FATAL_DETAIL(ReadFixture(first, {looks, kTypes}, 133), FatalHead("Objects/SMonsterTypes", 111),
                      "OrvaneTest record 4000: monster look \"w\" has category 5; they go from 0 to 4");
  Bytes types = kTypes;
  types[38] = 128;  // the type's category
  SMonsterTypes second;
  EXPECT_FATAL_DETAIL(ReadFixture(second, {kLooks, types}, 133), FatalHead("Objects/SMonsterType", 96),
                      "Monster type \"t\" in OrvaneTest record 4001 has category 128; they go from 0 to 4");
  looks[60] = 4;
  types[38] = 4;
  SMonsterTypes persons;
  ReadFixture(persons, {looks, types}, 133);
  EXPECT_EQ(persons.FindType("t")->category, 4);
}

// A person is drawn from a person's pictures and a walking creature from a creature's: a type drawn
// from the other kind of look would find no picture where it looks for one. A creature that stands still
// takes the first pictures of a person's look.
TEST(MonsterTypeChunks, APersonHasAPersonsLookAndAWalkingCreatureACreatures) {
  struct Case {
    uint8_t typeCategory, lookCategory;
    int pictures;
    std::string refusal;  // empty where the type is read
  };
  const Case cases[] = {
      {4, 2, 7, "is a person, but its look \"base_look\" is of category 2"},
      {4, 1, 12, "is a person, but its look \"base_look\" is of category 1"},
      {2, 4, 28, "is of category 2, but its look \"base_look\" is a person's that walks"},
      {3, 4, 28, "is of category 3, but its look \"base_look\" is a person's that walks"},
      {4, 4, 28, ""},
      {4, 4, 10, ""},
      {2, 4, 10, ""},
      {2, 2, 12, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.typeCategory) + " " + std::to_string(c.lookCategory) + " " +
                 std::to_string(c.pictures));
    SMonsterTypes written;
    AddLook(written, "base_look", c.lookCategory, c.pictures);
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName("base_thing");
    type->appearance = written.appearances[0];
    type->category = c.typeCategory;
    written.types.Add(std::move(type));
    SMonsterTypes read;
    if (c.refusal.empty()) {
      ReadBack(written, read, 133);
      ASSERT_EQ(read.types.Size(), 1);
      EXPECT_EQ(read.types[0]->appearance, read.appearances[0]);
      EXPECT_EQ(read.appearances[0]->HasWalkFrames(), c.pictures == 12 || c.pictures == 28);
      continue;
    }
    std::string record;
    EXPECT_FATAL_DETAIL(ReadBack(written, read, 133, &record), FatalHead("Objects/SMonsterType", 97),
                        "Monster type \"base_thing\" in " + record + " " + c.refusal);
  }
}

// Play draws every monster of a look from the slots of its kind and ends the game on one without a
// picture, so the world's open refuses such a look. A person's look of 12 pictures earns walk frames
// but lacks the standing slots 25 to 27; a creature without walk frames may leave slot 2 empty (it
// walks on slot 0 mirrored). The creature sprite table's frames count with the look's own.
TEST(MonsterTypeChunks, ALookWithoutAPictureInASlotPlayDrawsIsFatal) {
  struct Case {
    const char* name;
    uint8_t category;
    int pictures;
    int empty;            // a slot whose name is empty, or -1
    std::string refusal;  // empty where the look is read
  };
  const std::string person = ": play draws a person's look from slots 0 to 9";
  const std::string walkingPerson =
      ": a person's look of 12 or 28 pictures walks, and play draws it from slots 0 to 27";
  const std::string creature = ": play draws a creature's look from slots 0, 1 and 3 to 6";
  const std::string walkingCreature =
      ": a creature's look of 12 or 28 pictures walks, and play draws it from slots 0 to 11";
  const Case cases[] = {
      {"base_man", 4, 12, -1, "has 12 pictures and none in slot 12" + walkingPerson},
      {"base_man", 4, 28, 25, "has 28 pictures and none in slot 25" + walkingPerson},
      {"base_man", 4, 28, -1, ""},
      {"base_man", 4, 9, -1, "has 9 pictures and none in slot 9" + person},
      {"base_man", 4, 10, 4, "has 10 pictures and none in slot 4" + person},
      {"base_man", 4, 10, -1, ""},
      {"bres_villageman", 4, 10, -1, ""},
      {"base_rat", 2, 6, -1, "has 6 pictures and none in slot 6" + creature},
      {"base_rat", 0, 7, 5, "has 7 pictures and none in slot 5" + creature},
      {"base_rat", 2, 7, 2, ""},
      {"base_rat", 1, 13, -1, ""},
      {"base_wolf", 2, 12, 11, "has 12 pictures and none in slot 11" + walkingCreature},
      {"base_wolf", 3, 28, -1, ""},
      {"bres_skeleton", 3, 7, -1, ""},
      {"bres_skeleton", 3, 7, 1, "has 12 pictures (7 of its own) and none in slot 1" + walkingCreature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.category) + " " + std::to_string(c.pictures) +
                 " " + std::to_string(c.empty));
    SMonsterTypes written;
    AddLook(written, c.name, c.category, c.pictures, c.empty);
    SMonsterTypes read;
    if (c.refusal.empty()) {
      ReadBack(written, read, 133);
      ASSERT_EQ(read.appearances.Size(), 1);
      EXPECT_EQ(read.appearances[0]->SlotFault(), "");
      continue;
    }
    std::string record;
    EXPECT_FATAL_DETAIL(ReadBack(written, read, 133, nullptr, &record),
                        FatalHead("Objects/SMonsterTypes", 114),
                        record + ": monster look \"" + c.name + "\" " + c.refusal);
  }
}

// A type without a name: the save names a monster by its type's name, and the empty one stands for none.
TEST(MonsterTypeChunks, ATypeWithAnEmptyNameIsFatal) {
  const Bytes nameless = {
      30,  0, 1,   0,                                                    // chunk tag, pad, one type
      31,  0, 'w', 0,                                                    // tag, the empty name, look
      'T', 0, 0,   0,                                                    // display name, variant, npc name
      0,   0, 0,   0,                                                    // no effects, no loot
      1,   0, 2,   0, 3, 0, 40, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0,  // stats
      2,   3, 12,  1, 0,  // category, level, flags, attack kind, missile
      7,   0, 0,          // perception, walk flags
  };
  SMonsterTypes types;
  EXPECT_FATAL_DETAIL(ReadFixture(types, {kLooks, nameless}, 133), FatalHead("Objects/SMonsterTypes", 113),
                      "A monster type in OrvaneTest record 4001 has an empty name");
}

// A monster's hit points are 16-bit signed: with a larger maximum every monster of the type would start
// below 0.
TEST(MonsterTypeChunks, HitPointsPastWhatAMonsterHoldsAreFatal) {
  Bytes types = kTypes;
  types[24] = 0x00;  // the type's hit points: 32768
  types[25] = 0x80;
  SMonsterTypes past;
  EXPECT_FATAL_DETAIL(
      ReadFixture(past, {kLooks, types}, 133), FatalHead("Objects/SMonsterTypes", 116),
      "Monster type \"t\" in OrvaneTest record 4001 has 32768 hit points; they go up to 32767");
  types[24] = 0xFF;
  types[25] = 0x7F;
  SMonsterTypes most;
  ReadFixture(most, {kLooks, types}, 133);
  EXPECT_EQ(most.FindType("t")->maxHitPoints, 32767);
}

TEST(MonsterTypeChunks, RoundTripOnBothSidesOfEveryGate) {
  for (int version : {15, 16, 20, 21, 22, 41, 42, 44,  45,  46,  78,  79, 80,
                      87, 88, 93, 94, 95, 96, 97, 104, 105, 130, 131, 133}) {
    SMonsterTypes written;
    auto look = std::make_unique<SMonsterAppearance>();
    look->name.SetName("base_wolflook");
    look->textA = "A";
    const char* pictures[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6"};
    look->imageNames.assign(pictures, pictures + 7);
    look->storedImageCount = 7;
    look->paralysedVariantName = "base_stone";
    look->attackSound = "bsnd_bite";
    look->hurtSound = "bsnd_yelp";
    look->deathSound = "bsnd_die";
    look->idleSound = "bsnd_growl";
    look->category = 2;
    look->imageUsage = 0x1234;
    look->elevation = 4;
    look->walkFlagB = 1;
    look->walkFlagC = 1;
    look->attackKind = 3;
    look->missileAnimation = "bres_spit";
    look->mediaVariants.Add("base_grey");
    written.appearances.Add(std::move(look));
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName("base_wolf");
    type->appearance = written.appearances[0];
    type->npcName = "base_npc";
    type->missileVariantName = "base_green";
    type->effects.entries.Add(Effect(22, 30, 3));
    type->maxHitPoints = 25;
    type->level = 2;
    type->attackKind = 2;
    type->perception = 5;
    type->walkFlagB = 1;
    type->walkFlagC = 1;
    written.types.Add(std::move(type));

    SMonsterTypes read;
    ReadBack(written, read, version);
    ASSERT_EQ(read.appearances.Size(), 1) << version;
    ASSERT_EQ(read.types.Size(), 1) << version;
    const SMonsterAppearance& l = *read.appearances[0];
    const SMonsterType& t = *read.types[0];
    EXPECT_EQ(l.GetImageCount(), 7);
    EXPECT_STREQ(l.paralysedVariantName, version >= 16 ? "base_stone" : nullptr) << version;
    EXPECT_STREQ(l.idleSound, version >= 22 ? "bsnd_growl" : nullptr) << version;
    EXPECT_STREQ(l.deathSound, version >= 105 ? "bsnd_die" : nullptr) << version;
    EXPECT_EQ(l.imageUsage, version >= 131 ? 0x1234 : version >= 45 ? 0x34 : 0) << version;
    EXPECT_EQ(l.elevation, version >= 46 ? 4 : 1) << version;
    EXPECT_EQ(l.walkFlagB, version >= 95 ? 1 : 0) << version;
    EXPECT_EQ(l.walkFlagC, version >= 97 ? 1 : 0) << version;
    EXPECT_EQ(l.attackKind, version >= 79 ? 3 : 1) << version;
    EXPECT_STREQ(l.missileAnimation, version >= 80 ? "bres_spit" : nullptr) << version;
    // The media-variant block after the looks repeats the names of looks with variants.
    EXPECT_EQ(l.mediaVariants.Size(), version >= 42 ? 2 : 1) << version;
    EXPECT_EQ(t.appearance, &l);
    EXPECT_STREQ(t.npcName, version >= 21 ? "base_npc" : nullptr) << version;
    EXPECT_EQ(t.effects.Size(), 1);
    EXPECT_EQ(t.maxHitPoints, 25);
    EXPECT_EQ(t.attackKind, version >= 79 ? 2 : 1) << version;
    EXPECT_STREQ(t.missileVariantName, version >= 80 ? "base_green" : nullptr) << version;
    EXPECT_EQ(t.perception, version >= 88 ? 5 : 0) << version;
    EXPECT_EQ(t.walkFlagB, version >= 96 ? 1 : 0) << version;
    EXPECT_EQ(t.walkFlagC, version >= 97 ? 1 : 0) << version;
  }
}

// A look read from its world form with that many stored pictures.
std::unique_ptr<SMonsterAppearance> LookWith(const char* name, int stored, uint8_t category = 2) {
  SMonsterAppearance written;
  written.name.SetName(name);
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 0; i < 30; ++i) all.push_back("pic" + std::to_string(i));
    return all;
  }();
  for (int i = 0; i < stored; ++i) written.imageNames.push_back(names[size_t(i)].c_str());
  written.storedImageCount = stored;
  written.category = category;
  // The names point into the record, which stays for the whole test program.
  static std::vector<std::unique_ptr<PdbRecord>> records;
  records.push_back(std::make_unique<PdbRecord>(
      RecordOf(Written([&](SArchive& archive) { written.Serialize(archive, 133); }))));
  SArchive archive(nullptr);
  archive.AttachRecord(*records.back());
  auto look = std::make_unique<SMonsterAppearance>();
  look->Serialize(archive, 133);
  return look;
}

TEST(MonsterLooks, WalkFramesFollowTheTotalPictureCount) {
  struct Case {
    const char* name;
    int stored;
    int total;
    int frames;
    uint8_t large;
  };
  const Case cases[] = {
      {"base_big", 12, 12, 8, 1},        {"bres_skeleton", 7, 12, 8, 0},  // five sprite frames added
      {"base_eleven", 11, 11, 0, 0},     {"base_thirteen", 13, 13, 0, 0}, {"base_plain", 7, 7, 0, 0},
      {"bres_villageman", 10, 28, 8, 0}, {"base_person", 28, 28, 8, 1},
  };
  for (const Case& c : cases) {
    auto look = LookWith(c.name, c.stored);
    EXPECT_EQ(look->GetImageCount(), c.total) << c.name;
    EXPECT_EQ(look->frameCount, c.frames) << c.name;
    EXPECT_EQ(look->largeSet, c.large) << c.name;
  }
  auto villager = LookWith("bres_villageman", 10, 4);
  EXPECT_STREQ(villager->imageNames[10], "bres_villagem-backstep4");
  EXPECT_STREQ(villager->imageNames[27], "bres_villagem-stand");
}

TEST(MonsterLooks, SlotTablesAndRelativeFacing) {
  auto person = LookWith("bres_villageman", 10, 4);
  EXPECT_EQ(person->GetPersonFrameIndex(0, 0), 0);
  EXPECT_EQ(person->GetPersonFrameIndex(2, 2), 8);
  EXPECT_EQ(person->GetPersonFrameIndex(3, 0), 10);
  EXPECT_EQ(person->GetPersonFrameIndex(7, 2), 24);
  EXPECT_EQ(person->GetPersonStandIndex(0), 25);
  EXPECT_EQ(person->GetPersonStandIndex(2), 27);
  EXPECT_FATAL_AT(person->GetCreatureFrameIndex(1), "Objects/SMonsterTypes", 122);
  auto creature = LookWith("base_big", 12);
  EXPECT_EQ(creature->GetCreatureFrameIndex(2), 2);
  EXPECT_EQ(creature->GetCreatureFrameIndex(3), 7);
  EXPECT_EQ(creature->GetCreatureFrameIndex(7), 11);
  EXPECT_FATAL_AT(creature->GetPersonFrameIndex(0, 0), "Objects/SMonsterTypes", 110);
  EXPECT_FATAL_AT(creature->GetPersonStandIndex(0), "Objects/SMonsterTypes", 134);
  EXPECT_EQ(creature->GetImageIndex(40), 0) << "a slot past the pictures has none";

  bool mirror = true;
  EXPECT_EQ(SMonsterType::GetRelativeFacing(0, 180, mirror), 2);
  EXPECT_FALSE(mirror);
  EXPECT_EQ(SMonsterType::GetRelativeFacing(3, 180, mirror), 1);
  EXPECT_FALSE(mirror);
  EXPECT_EQ(SMonsterType::GetRelativeFacing(1, 300, mirror), 2);
  EXPECT_EQ(SMonsterType::GetRelativeFacing(2, 300, mirror), 1) << "column 3";
  EXPECT_TRUE(mirror);
}

TEST(MonsterLooks, CategoryNamesAndTheTypeALookMakes) {
  SMonsterTypes types;
  types.Init(nullptr);
  EXPECT_STREQ(types.GetCategoryName(0, false), "");
  EXPECT_STRNE(types.GetCategoryName(2, false), types.GetCategoryName(2, true));
  EXPECT_STREQ(types.GetCategoryName(4, true), "");
  EXPECT_STREQ(types.GetCategoryName(5, false), "");
  EXPECT_STREQ(types.GetCategoryName(-1, true), "");

  auto look = LookWith("base_guardlook", 10, 4);
  look->mediaVariants.Add("base_red");
  look->attackKind = 2;
  look->walkFlagB = 1;
  SMonsterType type;
  type.SetAppearance(look.get());
  EXPECT_EQ(type.appearance, look.get());
  EXPECT_STREQ(type.variantName, "base_red");
  EXPECT_EQ(type.level, 1);
  EXPECT_EQ(type.minDamage, 3);
  EXPECT_EQ(type.maxHitPoints, 20);
  EXPECT_EQ(type.experience, 100);
  EXPECT_EQ(type.category, 4);
  EXPECT_EQ(type.flags, 8);
  EXPECT_EQ(type.attackKind, 2);
  EXPECT_EQ(type.walkFlagB, 1);
  look->category = 2;
  type.SetAppearance(look.get());
  EXPECT_EQ(type.flags, 12);
}

class MonsterPictures : public TablesGame {
 protected:
  void AddPicture(const char* name) {
    auto picture = std::make_unique<SMediaObject>();
    picture->SetName(name);
    game->mediaStore.AddImage(std::move(picture));
  }
};

TEST_F(MonsterPictures, ResolvingMarksThePicturesAndAMissingOneIsFatal) {
  for (const char* name : {"pic0", "pic1", "pic1", "pic2", "pic3", "pic4", "pic5", "pic6"}) AddPicture(name);
  game->mediaStore.PublishTables();
  auto look = LookWith("base_plain", 7);
  look->imageUsage = 9;
  look->imageNames[3] = nullptr;
  game->monsterTypes.appearances.Add(std::move(look));
  game->monsterTypes.ResolveImageIndexes();
  const SMonsterAppearance& resolved = *game->monsterTypes.appearances[0];
  EXPECT_EQ(resolved.imageIndexes, (std::vector<uint16_t>{1, 2, 4, 0, 6, 7, 8})) << "the first of a name";
  EXPECT_EQ(game->mediaStore.imageFlags[2], 9);
  EXPECT_EQ(game->mediaStore.imageFlags[3], 0);
  game->monsterTypes.appearances.Add(LookWith("base_big", 12));
  EXPECT_FATAL_DETAIL(game->monsterTypes.ResolveImageIndexes(), FatalHead("Objects/SMonsterTypes", 586),
                      "Monster look \"base_big\" names the missing picture \"pic7\"");
  // One read from a world is named with its record.
  game->monsterTypes.Clear();
  ReadFixture(game->monsterTypes, {kLooks, kTypes}, 133);
  EXPECT_FATAL_DETAIL(game->monsterTypes.ResolveImageIndexes(), FatalHead("Objects/SMonsterTypes", 586),
                      "Monster look \"w\" in OrvaneTest record 4000 names the missing picture \"a\"");
}

}  // namespace
}  // namespace OrvaneTest
