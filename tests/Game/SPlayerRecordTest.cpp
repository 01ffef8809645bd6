/*
 * These tests check how a player is saved to a record and loaded back. The bytes come either from
 * SPlayer::Save, or from LayRecord, which lays a record by hand for a chosen version out of a
 * RecordSpec, so that old layouts and values the game does not write can be read too. Load then
 * reads them into a fresh player through an archive in checking mode, except in the last test. A
 * test looks at the player's fields, at the archive's failure, or at the lines Load leaves in the
 * save manager's dropped list. Save, LayRecord and Load share that manager's dictionaries, so an
 * index means something only until they are reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SFace.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SQuest.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

// Lays a record out byte by byte, with the record's own alignment: 16-bit values at even offsets,
// 32-bit values at multiples of four, zero padding.
struct Layout {
  // Alignment counts from the start of this buffer, so a whole record has to be laid into one
  // Layout; joining two of them would shift the padding.
  Bytes bytes;
  // Adds zeros until the size is a multiple of n, and nothing when it already is: at size 5,
  // Pad(4) adds three bytes. n must not be zero.
  void Pad(size_t n) {
    while (bytes.size() % n != 0) bytes.push_back(0);
  }
  // Keeps the low eight bits only, which lets U16 and U32 hand over their bytes and lets a spec
  // hold wider numbers than the field has.
  void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  // Low byte first. A fame of 0xFFEC laid at offset 5 gives one zero of padding, then EC and FF.
  void U16(uint32_t v) {
    Pad(2);
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  // Low byte first as well: 777, which is 0x309, becomes 09 03 00 00 at the next multiple of four.
  void U32(uint32_t v) {
    Pad(4);
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  // Texts are not aligned and carry no length; the zero after them is what ends them, so the
  // number after a text may need padding that depends on the text's length.
  void Text(const std::string& text) {
    for (char c : text) U8(static_cast<uint8_t>(c));
    U8(0);
  }
};

// What a laid-out record holds beyond the fixed values.
struct RecordSpec {
  // Picks the gates LayRecord follows. The reader is told the version separately, since the laid
  // bytes do not hold it, and both must be given the same one.
  int version = 133;
  uint32_t race = 2;
  uint32_t level = 3;
  uint32_t health = 55;
  // Swapped with skill 1 in the laid order, so that any value from 1 to 20 still gives an order
  // that names every skill once.
  uint8_t firstSkill = 4;
  uint8_t secondSkill = 2;  // another value repeats a skill of the order
  uint8_t male = 0;
  uint32_t gold = 777;
  uint16_t fame = 0xFFEC;  // -20
  uint32_t crime = 30;
  uint16_t firstPractice = 1;
  uint8_t questState = 1;
  // One known spell of school 1 and one read item by their dictionary index, none when 0xFFFF.
  uint16_t spellIndex = 0xFFFF;
  // Further known spells by their dictionary index, for the lists of schools 1 to 7.
  std::vector<uint16_t> spells[8];
  uint16_t readItemIndex = 0xFFFF;
  // Further read items by their dictionary index.
  std::vector<uint16_t> readItems;
  // Where equipment slot 1 points into the (empty) inventory list.
  uint16_t firstSlot = 0xFFFF;
  // The carried entries by their item-type index, and where the slots of both sets point into them
  // (slot s of set A at s - 1, of set B at 13 + s - 1); slot 1 of set A is firstSlot's.
  std::vector<uint16_t> carried;
  // Applied after firstSlot, so a pair for place 0 would replace it.
  std::vector<std::pair<int, uint16_t>> worn;
  std::vector<std::string> abilities;
  std::vector<std::string> diseases;
  std::vector<std::string> quests;
  // One effect of the kind and category, of the monster source.
  bool withEffect = false;
  // LayRecord writes the name "Spider" after the effect whatever kind is set here, so a test that
  // changes the kind changes this byte alone.
  uint8_t effectKind = 6;
  uint8_t effectCategory = 23;
  // Fits a byte on purpose: versions before 128 have just one byte for it, and the same value can
  // be expected from both widths.
  uint32_t effectMinutes = 200;
  uint8_t startTag = '2';
  std::string portrait = "bres_head07";
  // Has to follow level, as a checking read compares the two: the tests pair level 1 with 400,
  // level 2 with 900 and level 3 with 1500.
  uint32_t nextLevel = 1500;  // level 3's threshold
  uint16_t attributeZeroRaises = 0;
  uint16_t firstSkillRaises = 2;
  // The higher of experience and peak bounds the unspent points below. 3 attribute and 7 skill
  // points are within the 5 and 10 that a single level-up pays, so these defaults pass.
  uint32_t experience = 1200;
  uint32_t peak = 1300;
  uint8_t potions = 1;
  uint16_t attributePoints = 3;
  uint16_t skillPoints = 7;
  // Goes with check: changing one of the two alone makes a checking read refuse the record.
  uint32_t total = 5000;
  uint32_t check = 0x5A3C8569;  // what the writer gives a total of 5000
};

// Writes the fields in the order Load reads them, so the order of the statements is the format.
// The single characters from 'Y' to 'f' mark where a part begins. The gates on v add, drop or
// widen fields at the versions where the layout changed. Nothing is validated here, as many tests
// want a bad record.
Bytes LayRecord(const RecordSpec& spec) {
  const int v = spec.version;
  Layout r;
  r.U8(spec.startTag);
  r.U8('Y');
  // With the two tag bytes these two zeros fill the first four, so from version 124 on the total
  // follows at offset 4 without padding. In older versions the name starts at offset 2.
  if (v >= 123) {
    r.U8(0);
    r.U8(0);
  }
  if (v >= 124) r.U32(spec.total);
  r.Text("Mira");
  r.Text(spec.portrait);
  r.U8(spec.male);
  r.U16(spec.health);
  // Before version 87 health and mana are each followed by one more 16-bit value. 999 differs from
  // both, so a reader that takes the wrong one shows it.
  if (v < 87) r.U16(999);
  r.U16(61);  // mana
  if (v < 87) r.U16(999);
  r.U8(spec.level);
  r.U32(spec.experience);
  r.U32(spec.peak);
  r.U32(40);  // saved
  r.U32(spec.nextLevel);
  r.U32(spec.gold);
  r.U16(spec.fame);
  r.U32(spec.crime);
  r.U32(spec.race);
  if (v >= 115) r.U8(spec.potions);
  r.U8('Z');
  // Points, raises, attributes and skills are bytes before version 116 and aligned 16-bit values
  // from then on. In an old record a value over 255 would lose its upper byte, 300 becoming 44, so
  // specs for those versions must keep them small.
  auto value = [&](uint32_t x) {
    if (v >= 116)
      r.U16(x);
    else
      r.U8(x);
  };
  for (int i = 1; i <= 5; ++i) value(10 + i);  // attributes
  value(spec.attributePoints);
  // Six values, not five: the record has a place for attribute 0 as well, and a checking read
  // wants zero there.
  for (int i = 0; i <= 5; ++i) value(i == 0 ? spec.attributeZeroRaises : i);  // raises left 0..5
  r.U8('[');
  r.U8(spec.firstSkill);
  // Puts skill 1 where firstSkill would have stood. The default 4 gives 4, 2, 3, 1, 5 and on to
  // 20. The test for firstSkill comes before the one for place 2, so secondSkill has no effect
  // when firstSkill is 2. A firstSkill of 0 or 21 leaves an order without skill 1.
  for (int i = 2; i <= 20; ++i) r.U8(i == spec.firstSkill ? 1 : i == 2 ? spec.secondSkill : i);
  value(spec.skillPoints);
  // Place 1 alone can be set by a test; the others get 2, which a checking read takes.
  for (int i = 1; i <= 20; ++i) value(i == 1 ? spec.firstSkillRaises : 2);  // raises left
  for (int i = 1; i <= 20; ++i) value(20 + i);                              // skills
  for (int i = 1; i <= 20; ++i) r.U16(i == 1 ? spec.firstPractice : i);     // practice
  r.U8('\\');
  for (int school = 1; school <= 7; ++school) {
    std::vector<uint16_t> known = spec.spells[school];
    // The single index goes ahead of the others known under school 1. spells[0] is never laid, as
    // the record has lists for schools 1 to 7 only.
    if (school == 1 && spec.spellIndex != 0xFFFF) known.insert(known.begin(), spec.spellIndex);
    r.U16(static_cast<uint32_t>(known.size()));
    for (uint16_t index : known) r.U16(index);
  }
  r.U8(']');
  r.U16(static_cast<uint32_t>(spec.quests.size()));
  for (const std::string& quest : spec.quests) {
    r.Text(quest);
    r.U8(spec.questState);
  }
  r.U8('^');
  // Thirteen places for each of the two sets. 0xFFFF marks an empty place, so all of them start
  // out empty and a test names just those it wears.
  uint16_t positions[26];
  std::fill(std::begin(positions), std::end(positions), uint16_t(0xFFFF));
  positions[0] = spec.firstSlot;
  for (const auto& [at, position] : spec.worn) positions[at] = position;
  for (int i = 0; i < 13; ++i) r.U16(positions[i]);
  // The second set came with version 130. Before that, pairs in worn with a place of 13 or more
  // are not written at all.
  if (v >= 130) {
    for (int i = 13; i < 26; ++i) r.U16(positions[i]);
    r.U8(0);
  }
  // Stands far behind the total it belongs to, but under the same gate: a record has both or
  // neither.
  if (v >= 124) r.U32(spec.check);
  r.U8('_');
  r.U8(0);  // list id
  if (spec.carried.empty()) {
    r.U8(0);  // nothing present
  } else {
    r.U8(4);  // entries present
    r.U16(static_cast<uint32_t>(spec.carried.size()));
    for (uint16_t type : spec.carried) {
      r.U16(type);
      r.U8(0);  // no value, no effects
    }
  }
  r.U8('`');
  r.U16(static_cast<uint32_t>(spec.abilities.size()));
  for (const std::string& ability : spec.abilities) r.Text(ability);
  r.U8('a');
  r.U16(static_cast<uint32_t>(spec.diseases.size()));
  for (const std::string& disease : spec.diseases) r.Text(disease);
  r.U8('b');
  std::vector<uint16_t> read = spec.readItems;
  // The single index goes first, as with the spells, so a test can use either field or both.
  if (spec.readItemIndex != 0xFFFF) read.insert(read.begin(), spec.readItemIndex);
  r.U16(static_cast<uint32_t>(read.size()));
  for (uint16_t index : read) r.U16(index);
  // One mark, present from version 90 on, and laid ahead of part 'c' although its own letter is
  // 'f'.
  if (v >= 90) {
    r.U8('f');
    r.U16(1);
    r.Text("base");
    r.Text("The Base");
    r.Text("base_s0804");
    r.Text("Village");
    r.U8(11);
    r.U8(17);
    r.U8(2);
  }
  r.U8('c');
  r.U16(0);
  r.U8('d');
  r.U16(0);
  r.U8('e');
  r.U16(spec.withEffect ? 1 : 0);
  if (spec.withEffect) {
    r.U8(spec.effectKind);
    r.U8(spec.effectCategory);
    r.U16(0);
    r.Text("Spider");
    r.U16(3);
    // The minutes grew from a byte to an aligned 32-bit value with version 128. Reading the wrong
    // width would also shift whatever follows.
    if (v >= 128)
      r.U32(spec.effectMinutes);
    else
      r.U8(spec.effectMinutes);
    r.U8(0);
  }
  return r.bytes;
}

// Gives the tests a game with two quests and two portraits, enough for a default spec to load
// without a line in the dropped list.
class PlayerRecord : public OrvaneTest::TablesGame {
 protected:
  // The base has to set up first, because everything after it uses game. Quests and faces are
  // handed over to the game, which holds them from then on.
  void SetUp() override {
    TablesGame::SetUp();
    game->saveManager.game = game.get();
    game->saveManager.ResetDictionaries();
    // A quest key outside these two, such as "base_gone", counts as one that no loaded world
    // defines.
    for (const char* key : {"base_quest1", "base_quest2"}) {
      auto quest = std::make_unique<SQuest>();
      quest->name.SetName(key);
      game->quests.records.Add(std::move(quest));
    }
    // The portraits the records wear are faces of the worlds, with their pictures.
    for (const char* portrait : {"bres_head07", "bres_head12"}) {
      // A portrait needs both the picture and the face under the same name.
      auto picture = std::make_unique<SMediaObject>();
      picture->SetName(portrait);
      game->mediaStore.AddImage(std::move(picture));
      auto face = std::make_unique<SFace>();
      face->SetName(portrait);
      game->faces.faces.Add(std::move(face));
    }
  }

  // Reads the bytes into a fresh attached player; answers whether the checking read held.
  bool Read(const Bytes& bytes, int version, SPlayer& player, bool checking = true) {
    // Declared before the archive that is attached to it, so it is destroyed after it.
    PdbRecord record = RecordOf(bytes);
    SArchive archive(game.get());
    // In checking mode bad data is noted as a failure of the archive, which the answer below
    // reports. Without it the same data can end in a fatal error, as the last test expects.
    archive.SetChecking(checking);
    archive.AttachRecord(record);
    // Attached before Load, which turns saved names and indexes into objects of the game's tables.
    player.AttachGame(game.get());
    player.Load(archive, version, game->saveManager);
    return !archive.HasFailed();
  }
};

// Fills a player with values that differ from each other, so that two swapped fields would show.
// Save enters spells and items into the save manager's dictionaries and Load looks them up there,
// which is why nothing resets them between the two.
TEST_F(PlayerRecord, RoundTripKeepsEveryField) {
  SPlayer& p = game->player;
  SItemType& sword = AddItemType("base_sword", 1, 1);
  SItemType& axe = AddItemType("base_axe", 1, 2);
  SItemType& helm = AddItemType("base_helm", 2, 4);
  SItemType& potion = AddItemType("base_potion", 8, 0);
  SItemType& book = AddItemType("base_book", 5, 1);
  SSpell& heal = AddSpell("base_heal", 1, 10);
  SSpell& fire = AddSpell("base_fire", 3, 20);
  auto ability = std::make_unique<SAbility>();
  ability->name.SetName("base_nightsight");
  game->abilities.records.Add(std::move(ability));
  auto disease = std::make_unique<SDiseaseType>();
  disease->name.SetName("base_cough");
  game->diseaseTypes.records.Add(std::move(disease));

  p.experienceTotal = 123456;
  p.name = "Rhael";
  p.portrait = "bres_head12";
  p.male = 0;
  p.health = 77;
  p.mana = 66;
  p.level = 4;
  p.experience = 2000;
  p.peakExperience = 2100;
  p.savedExperience = 99;
  p.nextLevelExperience = 2500;
  p.permanentPotions = 1;
  p.gold = 4242;
  for (int i = 1; i <= 5; ++i) {
    p.attributes[i] = uint16_t(300 + i);  // wider than a byte
    p.attributeRaisesLeft[i] = uint16_t(i);
  }
  p.attributePoints = 9;
  // The reverse order, 20 down to 1: each skill once, as a checking read demands, and unlike the
  // plain order.
  for (int i = 0; i < 20; ++i) p.skillOrder[i] = uint8_t(20 - i);
  p.skillPoints = 11;
  for (int i = 1; i <= 20; ++i) {
    p.skills[i] = uint16_t(400 + i);
    // Runs through 1, 2, 0, so a raise count of zero is saved as well.
    p.skillRaisesLeft[i] = uint16_t(i % 3);
    p.practice[i] = uint16_t(i * 7);
  }
  p.spellsBySchool[1].push_back(&heal);
  p.spellsBySchool[3].push_back(&fire);
  // The reverse of the order in which the game holds the quests, which shows that the journal
  // keeps its own order.
  for (const char* key : {"base_quest2", "base_quest1"}) {
    auto entry = std::make_unique<SPlayerJournalEntry>();
    entry->key.SetName(key);
    entry->state = 2;
    p.quests.push_back(std::move(entry));
  }
  p.inventory.AddItems(&potion, 1);
  p.inventory.AddItems(&sword, 1);
  p.inventory.AddItems(&helm, 1);
  p.inventory.AddItems(&axe, 1);
  // A slot points at an entry of the player's own inventory and is saved as that entry's position:
  // 2 is the helm, 1 the sword and 3 the axe. The items must therefore be added first and in this
  // order.
  p.equipment[1] = p.inventory.entries[2];
  p.equipment[5] = p.inventory.entries[1];
  p.equipmentSetB[5] = p.inventory.entries[3];
  p.activeWeaponSet = 1;
  p.abilities.push_back(game->abilities.Find("base_nightsight"));
  p.diseases.push_back(game->diseaseTypes.Find("base_cough"));
  p.readItems.push_back("base_book");
  p.fame = -42;
  p.crime = 500;
  p.race = 4;
  auto mark = std::make_unique<SMarkSlot>();
  mark->worldId = "base";
  mark->worldName = "Base";
  mark->mapName = "base_s0804";
  mark->mapTitle = "Village";
  mark->x = 12;
  mark->y = 200;
  mark->facing = 3;
  p.marks.push_back(std::move(mark));
  // One effect from each of three sources: an item, a spell and a named monster. The spell's 70000
  // minutes do not fit 16 bits and so need the wide field.
  p.AddEffect(SPlayer::kSourceUsed, &potion, 5, 100, 2, 3, nullptr);
  p.AddEffect(SPlayer::kSourceSpell, &fire, 120, 70000, 22, 0, nullptr);
  p.AddEffect(SPlayer::kSourceMonster, nullptr, 4, 30, 26, 0, "Spider");
  (void)book;

  const Bytes bytes = Written([&](SArchive& a) { p.Save(a, game->saveManager); });
  SPlayer q;
  ASSERT_TRUE(Read(bytes, SSaveManager::kVersion, q));

  EXPECT_EQ(q.experienceTotal, 123456);
  EXPECT_EQ(q.name, "Rhael");
  EXPECT_EQ(q.portrait, "bres_head12");
  EXPECT_EQ(q.male, 0);
  EXPECT_EQ(q.health, 77);
  EXPECT_EQ(q.mana, 66);
  EXPECT_EQ(q.level, 4);
  EXPECT_EQ(q.experience, 2000u);
  EXPECT_EQ(q.peakExperience, 2100u);
  EXPECT_EQ(q.savedExperience, 99u);
  EXPECT_EQ(q.nextLevelExperience, 2500u);
  EXPECT_EQ(q.permanentPotions, 1);
  EXPECT_EQ(q.gold, 4242u);
  // Compares the arrays whole, index 0 included, which the loops above leave as it was.
  EXPECT_EQ(0, std::memcmp(q.attributes, p.attributes, sizeof(p.attributes)));
  EXPECT_EQ(0, std::memcmp(q.attributeRaisesLeft, p.attributeRaisesLeft, sizeof(p.attributeRaisesLeft)));
  EXPECT_EQ(q.attributePoints, 9);
  EXPECT_EQ(0, std::memcmp(q.skillOrder, p.skillOrder, sizeof(p.skillOrder)));
  EXPECT_EQ(q.skillPoints, 11);
  EXPECT_EQ(0, std::memcmp(q.skills, p.skills, sizeof(p.skills)));
  EXPECT_EQ(0, std::memcmp(q.skillRaisesLeft, p.skillRaisesLeft, sizeof(p.skillRaisesLeft)));
  EXPECT_EQ(0, std::memcmp(q.practice, p.practice, sizeof(p.practice)));
  EXPECT_EQ(q.spellsBySchool[1], std::vector<const SSpell*>{&heal});
  EXPECT_EQ(q.spellsBySchool[3], std::vector<const SSpell*>{&fire});
  ASSERT_EQ(q.quests.size(), 2u);
  EXPECT_STREQ(q.quests[0]->key.name, "base_quest2");
  EXPECT_EQ(q.quests[1]->state, 2);
  ASSERT_EQ(q.inventory.Count(), 4);
  const SItemType* order[] = {&potion, &sword, &helm, &axe};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q.inventory.entries[i]->type, order[i]) << i;
  // Compares with q's own entries, not p's: the saved position has to become a pointer into the
  // inventory that was just loaded.
  EXPECT_EQ(q.equipment[1], q.inventory.entries[2]);
  EXPECT_EQ(q.equipment[5], q.inventory.entries[1]);
  EXPECT_EQ(q.equipmentSetB[5], q.inventory.entries[3]);
  EXPECT_EQ(q.equipment[6], nullptr);
  EXPECT_EQ(q.activeWeaponSet, 1);
  EXPECT_EQ(q.abilities, p.abilities);
  EXPECT_EQ(q.diseases, p.diseases);
  EXPECT_EQ(q.readItems, std::vector<std::string>{"base_book"});
  EXPECT_EQ(q.fame, -42);
  EXPECT_EQ(q.crime, 500u);
  EXPECT_EQ(q.race, 4);
  ASSERT_EQ(q.marks.size(), 1u);
  EXPECT_EQ(q.marks[0]->mapTitle, "Village");
  EXPECT_EQ(q.marks[0]->y, 200);
  EXPECT_EQ(q.marks[0]->facing, 3);
  for (int category = 1; category < SPlayer::kEffectCategories; ++category) {
    // The sizes are asserted first because the loop below indexes both lists by the size of p's.
    ASSERT_EQ(q.effects[category].size(), p.effects[category].size()) << category;
    for (size_t i = 0; i < p.effects[category].size(); ++i) {
      const SPlayerEffect& a = *p.effects[category][i];
      const SPlayerEffect& b = *q.effects[category][i];
      EXPECT_EQ(b.source, a.source);
      EXPECT_EQ(b.value, a.value);
      EXPECT_EQ(b.minutes, a.minutes);
      EXPECT_EQ(b.parameter, a.parameter);
      EXPECT_EQ(b.sourceKind, a.sourceKind);
      // Effects added without a name have to come back with a null name, not with an empty text.
      EXPECT_TRUE(b.name.name == nullptr ? a.name.name == nullptr
                                         : std::strcmp(a.name.name, b.name.name) == 0);
    }
  }
  // The spell's effect is in list 11 and holds one minute more than was asked for. The loop above
  // found both players equal, so the minute was added before saving and not by Load.
  EXPECT_EQ(q.effects[11].front()->minutes, 70001u);
}

// Reads records from either side of the gates. 86 has the extra values behind health and mana, 89
// has no marks, 114 lacks the potion byte, 115 is the last with byte-wide values and 127 the last
// with byte-wide effect minutes.
TEST_F(PlayerRecord, OldVersionsReadByTheirGates) {
  struct Case {
    int version;
    uint16_t strength;  // attribute 1
    uint8_t potions;
    size_t marks;
  };
  // Strength is 11 in all of them, from the 10 + i that LayRecord writes for attribute 1. The
  // potions and marks are zero where the version has no field for them, although the spec sets
  // them.
  for (const Case& c : {Case{114, 11, 0, 1}, Case{115, 11, 1, 1}, Case{89, 11, 0, 0}, Case{86, 11, 0, 0},
                        Case{127, 11, 1, 1}}) {
    RecordSpec spec;
    spec.version = c.version;
    spec.withEffect = true;
    SPlayer q;
    ASSERT_TRUE(Read(LayRecord(spec), c.version, q)) << c.version;
    EXPECT_EQ(q.name, "Mira") << c.version;
    // In version 86 this value comes after a 999, so 61 shows that the extra value was passed
    // over.
    EXPECT_EQ(q.mana, 61) << c.version;
    // Versions before 124 hold no total, and the player keeps zero rather than the spec's 5000.
    EXPECT_EQ(q.experienceTotal, c.version >= 124 ? 5000 : 0) << c.version;
    EXPECT_EQ(q.attributes[1], c.strength) << c.version;
    EXPECT_EQ(q.attributes[5], 15) << c.version;
    EXPECT_EQ(q.attributePoints, 3) << c.version;
    EXPECT_EQ(q.attributeRaisesLeft[5], 5) << c.version;
    EXPECT_EQ(q.skillPoints, 7) << c.version;
    EXPECT_EQ(q.skills[20], 40) << c.version;
    EXPECT_EQ(q.practice[20], 20) << c.version;
    EXPECT_EQ(q.permanentPotions, c.potions) << c.version;
    EXPECT_EQ(q.fame, -20) << c.version;
    EXPECT_EQ(q.marks.size(), c.marks) << c.version;
    // The effect is the last thing in the record, so finding it whole also shows that no earlier
    // part was read at a wrong width.
    ASSERT_EQ(q.effects[23].size(), 1u) << c.version;
    EXPECT_EQ(q.effects[23][0]->minutes, 200u) << c.version;
    EXPECT_STREQ(q.effects[23][0]->name.name, "Spider");
  }
}

TEST_F(PlayerRecord, QuestsDropUnknownAndDuplicatesAndHealthZeroReadsOne) {
  RecordSpec spec;
  spec.health = 0;
  // Both kinds of drop are in here: an unknown key in second place and a repeat in last. Neither
  // fails the read, and the rest keep their order.
  spec.quests = {"base_quest1", "base_gone", "base_quest2", "base_quest1"};
  // The list is compared whole below, so lines from before must not be in it.
  game->saveManager.dropped.clear();
  SPlayer q;
  ASSERT_TRUE(Read(LayRecord(spec), spec.version, q));
  ASSERT_EQ(q.quests.size(), 2u);
  EXPECT_STREQ(q.quests[0]->key.name, "base_quest1");
  EXPECT_STREQ(q.quests[1]->key.name, "base_quest2");
  // A saved health of zero is raised to one instead of being refused.
  EXPECT_EQ(q.health, 1);
  // The second entry of a quest is dropped as it was read, and the log says so.
  EXPECT_EQ(game->saveManager.dropped,
            (std::vector<std::string>{" without the quest \"base_gone\", which no loaded world defines",
                                      ", but the quest \"base_quest1\" is listed twice: a later entry, of "
                                      "state 1, is dropped"}));
}

// Gaining an ability or a disease adds it when it is not had, reading a book notes it once, and an item
// entry is worn in one slot at most: a record that lists one of them twice is refused, a name no world
// defines as much as one it does. Two of a kind, each once, load.
TEST_F(PlayerRecord, EachAbilityDiseaseBookAndWornEntryOnce) {
  for (const char* name : {"base_nightsight", "base_keeneye"}) {
    auto ability = std::make_unique<SAbility>();
    ability->name.SetName(name);
    game->abilities.records.Add(std::move(ability));
  }
  for (const char* name : {"base_cough", "base_fever"}) {
    auto disease = std::make_unique<SDiseaseType>();
    disease->name.SetName(name);
    game->diseaseTypes.records.Add(std::move(disease));
  }
  SItemType& sword = AddItemType("base_sword", 1, 2);
  SItemType& ring = AddItemType("base_ring", 4, 2);
  SItemType& book = AddItemType("base_book", 5, 1);
  SItemType& letter = AddItemType("base_letter", 5, 2);
  // The dictionaries are emptied first and the four items entered by hand, as there is no Save
  // here to do it. The lambdas below lay these indexes, and Load resolves them through the same
  // manager.
  game->saveManager.ResetDictionaries();
  const uint16_t s = game->saveManager.GetItemTypeIndex("base_sword", &sword);
  const uint16_t r = game->saveManager.GetItemTypeIndex("base_ring", &ring);
  const uint16_t b = game->saveManager.GetItemTypeIndex("base_book", &book);
  const uint16_t l = game->saveManager.GetItemTypeIndex("base_letter", &letter);
  // Slot s of the first set at s - 1, of the second at 13 + s - 1.
  struct Case {
    const char* name;
    std::function<void(RecordSpec&)> lay;
    const char* refusal;
  };
  // Places are counted from zero and the refusals count slots from one: place 4 is slot 5, and
  // place 17 is 17 - 13 + 1, slot 5 of the second set.
  const Case cases[] = {
      {"an ability twice",
       [](RecordSpec& k) {
         k.abilities = {"base_nightsight", "base_keeneye", "base_nightsight"};
       },
       "the ability \"base_nightsight\" is listed twice"},
      {"an ability no world defines, twice",
       [](RecordSpec& k) {
         k.abilities = {"base_gone", "base_gone"};
       },
       "the ability \"base_gone\" is listed twice"},
      {"a disease twice",
       [](RecordSpec& k) {
         k.diseases = {"base_cough", "base_cough"};
       },
       "the disease \"base_cough\" is listed twice"},
      {"a book read twice",
       [&](RecordSpec& k) {
         k.readItems = {b, l, b};
       },
       "the read item \"base_book\" is listed twice"},
      {"one sword in both hands",
       [&](RecordSpec& k) {
         k.carried = {s};
         k.worn = {{4, 0}, {5, 0}};
       },
       "carried item 0 is worn in slot 5 and in slot 6"},
      {"one sword in the main hand of both sets",
       [&](RecordSpec& k) {
         k.carried = {r, s};
         k.worn = {{4, 1}, {17, 1}};
       },
       "carried item 1 is worn in slot 5 and in slot 5 of the second set"},
      {"one ring on both hands",
       [&](RecordSpec& k) {
         k.carried = {s, r};
         k.worn = {{7, 1}, {8, 1}};
       },
       "carried item 1 is worn in slot 8 and in slot 9"},
      {"two of each, each once",
       [&](RecordSpec& k) {
         k.abilities = {"base_nightsight", "base_keeneye"};
         k.diseases = {"base_cough", "base_fever"};
         k.readItems = {b, l};
         k.carried = {s, s, r, r, s};
         // Three swords and two rings, each entry in a place of its own. Entries 0 to 4 land in
         // slots 5, 6, 8 and 9 and in slot 5 of the second set, the order in which held lists them
         // below.
         k.worn = {{4, 0}, {5, 1}, {7, 2}, {8, 3}, {17, 4}};
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSpec spec;
    c.lay(spec);
    // Done by hand instead of through Read, which answers only whether the read held, while here
    // the failure's text matters.
    PdbRecord record = RecordOf(LayRecord(spec));
    SArchive archive(game.get());
    archive.SetChecking(true);
    archive.AttachRecord(record);
    SPlayer q;
    q.AttachGame(game.get());
    q.Load(archive, spec.version, game->saveManager);
    // An archive that has not failed gives an empty text, which is what a case without a refusal
    // expects.
    EXPECT_EQ(archive.GetFailure(), c.refusal != nullptr ? c.refusal : "");
    if (c.refusal != nullptr) continue;
    EXPECT_EQ(q.abilities.size(), 2u);
    EXPECT_EQ(q.diseases.size(), 2u);
    EXPECT_EQ(q.readItems, (std::vector<std::string>{"base_book", "base_letter"}));
    ASSERT_EQ(q.inventory.Count(), 5);
    const std::vector<const SItemEntry*> held = {q.equipment[5], q.equipment[6], q.equipment[8],
                                                 q.equipment[9], q.equipmentSetB[5]};
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i], q.inventory.entries[int(i)]) << i;
  }
}

TEST_F(PlayerRecord, CheckingReadRefusesWhatTheGameCannotTake) {
  // Starts from a record that would load and changes what one case is about, so that a refusal can
  // be put down to that change. The effect is there for the cases that alter its kind or category.
  auto with = [](auto change) {
    RecordSpec spec;
    spec.withEffect = true;
    change(spec);
    return spec;
  };
  const RecordSpec refused[] = {
      with([](RecordSpec& s) { s.startTag = '3'; }),
      with([](RecordSpec& s) { s.effectKind = 1; }),
      with([](RecordSpec& s) { s.effectKind = 4; }),
      with([](RecordSpec& s) { s.effectKind = 5; }),
      with([](RecordSpec& s) { s.effectKind = 0; }),
      with([](RecordSpec& s) { s.effectKind = 7; }),
      with([](RecordSpec& s) { s.effectCategory = 0; }),
      with([](RecordSpec& s) { s.effectCategory = 25; }),
      with([](RecordSpec& s) { s.race = 6; }),
      with([](RecordSpec& s) { s.race = 0xFFFFFFFF; }),
      with([](RecordSpec& s) { s.level = 0; }),
      with([](RecordSpec& s) { s.level = 100; }),
      with([](RecordSpec& s) { s.firstSkill = 21; }),
      // Values the rules never let the game write.
      with([](RecordSpec& s) { s.firstSkill = 0; }),
      with([](RecordSpec& s) { s.secondSkill = 4; }),  // skill 4 twice, skill 2 missing
      with([](RecordSpec& s) { s.male = 2; }),
      with([](RecordSpec& s) { s.gold = 1000000001; }),
      with([](RecordSpec& s) { s.fame = 101; }),
      with([](RecordSpec& s) { s.fame = uint16_t(-101); }),
      with([](RecordSpec& s) { s.fame = 0x8000; }),
      with([](RecordSpec& s) { s.crime = 1001; }),
      with([](RecordSpec& s) { s.firstPractice = 256; }),
      with([](RecordSpec& s) {
        // The quest is one the game defines; an unknown one would be dropped, and its state would
        // not be what decides.
        s.quests = {"base_quest1"};
        s.questState = 3;
      }),
      // Indexes past the save's dictionaries, and an equipped place past the inventory.
      with([](RecordSpec& s) { s.spellIndex = 1; }),
      with([](RecordSpec& s) { s.spellIndex = 0x7FFF; }),
      with([](RecordSpec& s) { s.readItemIndex = 5; }),
      // The empty name every dictionary begins with: the writer saves nothing under it.
      with([](RecordSpec& s) { s.spellIndex = 0; }),
      with([](RecordSpec& s) { s.readItemIndex = 0; }),
      with([](RecordSpec& s) { s.effectKind = 2; }),
      with([](RecordSpec& s) { s.firstSlot = 0; }),
      // Past the cap a level-up keeps, and raises for the attribute 0 there is none of.
      with([](RecordSpec& s) { s.firstSkillRaises = 65280; }),
      with([](RecordSpec& s) { s.firstSkillRaises = 255; }),
      with([](RecordSpec& s) { s.attributeZeroRaises = 1; }),
      // A next level the level table does not give.
      with([](RecordSpec& s) { s.nextLevel = 1501; }),
      with([](RecordSpec& s) { s.nextLevel = 900; }),
      // A second permanent potion before a level-up, and a total edited without its check word.
      with([](RecordSpec& s) { s.potions = 2; }),
      with([](RecordSpec& s) { s.total = 5001; }),
      with([](RecordSpec& s) { s.check = 5000; }),
      // Points no level-up paid: none below level 2's 400 experience, one level-up's 5 and 10 at 400,
      // whatever level the record gives.
      with([](RecordSpec& s) {
        s.level = 1;
        s.nextLevel = 400;
        // Both have to go below 400. The default peak of 1300 would pay for the point by itself.
        s.experience = s.peak = 399;
        s.attributePoints = 1;
        s.skillPoints = 0;
      }),
      with([](RecordSpec& s) {
        s.level = 1;
        s.nextLevel = 400;
        // The mirror of the case before, with the single point on the skills, so that each bound
        // is tested without the other.
        s.experience = s.peak = 399;
        s.attributePoints = 0;
        s.skillPoints = 1;
      }),
      with([](RecordSpec& s) {
        s.level = 2;
        s.nextLevel = 900;
        // The experience alone reaches 400 here and the peak alone in the next case: the higher
        // one counts, wherever it stands. 6 attribute points are one too many, while the default 7
        // skill points are within 10.
        s.experience = 400;
        s.peak = 0;
        s.attributePoints = 6;
      }),
      with([](RecordSpec& s) {
        s.level = 2;
        s.nextLevel = 900;
        s.experience = 0;
        s.peak = 400;
        // One above the 10 that a level-up pays; the default 3 attribute points stay within 5.
        s.skillPoints = 11;
      }),
  };
  for (size_t i = 0; i < std::size(refused); ++i) {
    SPlayer q;
    // The number printed on a failure is the place in the array above, counted from zero.
    EXPECT_FALSE(Read(LayRecord(refused[i]), refused[i].version, q)) << i;
  }
  // The edges themselves are taken.
  SPlayer q;
  // All the upper edges in one record, each one step inside a value refused above. Level 99 loads
  // with 1200 experience, so the read does not hold the level against the experience.
  EXPECT_TRUE(Read(LayRecord(with([](RecordSpec& s) {
                     s.race = 5;
                     s.level = 99;
                     s.nextLevel = 0xFFFFFFFF;  // nothing after the last level
                     s.firstSkillRaises = 254;
                     // Gives the order 20, 2 to 19, 1, which is complete.
                     s.firstSkill = 20;
                     s.effectCategory = 24;
                     s.male = 1;
                     s.gold = 1000000000;
                     s.fame = 100;
                     s.crime = 1000;
                     s.firstPractice = 255;
                     s.quests = {"base_quest1"};
                     s.questState = 2;
                   })),
                   133, q));
  SPlayer low;
  // The lower edges, with a negative fame that is saved as its 16-bit pattern.
  EXPECT_TRUE(Read(LayRecord(with([](RecordSpec& s) {
                     s.fame = uint16_t(-100);
                     s.crime = 0;
                     s.firstSkill = 1;
                   })),
                   133, low));
  // What level-ups pay up to the experience reached: one at 400, two at 401 (level 2 lost to a drain
  // and passed again), and at 900 up to two for each of 501 experiences.
  struct Paid {
    uint32_t experience, peak;
    uint16_t attributePoints, skillPoints;
  };
  // The last case traced: from 400 to 900 there are 501 experiences, at two level-ups each 1002,
  // which pay 1002 * 5 = 5010 attribute points and 1002 * 10 = 10020 skill points. Both still fit
  // the 16-bit fields.
  for (const Paid& paid : {Paid{400, 0, 5, 10}, Paid{0, 401, 10, 20}, Paid{900, 0, 5010, 10020}}) {
    SPlayer held;
    EXPECT_TRUE(Read(LayRecord(with([&](RecordSpec& s) {
                       // Level 1 goes with experience past its threshold, as after a drain, and is
                       // taken.
                       s.level = 1;
                       s.nextLevel = 400;
                       s.experience = paid.experience;
                       s.peak = paid.peak;
                       s.attributePoints = paid.attributePoints;
                       s.skillPoints = paid.skillPoints;
                     })),
                     133, held))
        << paid.experience << " " << paid.peak;
  }
}

// An item worn where the game's own equipping never puts it (a later world changed its type, or a
// dictionary whose names slid by one gives the next item's type to every place) is taken off and stays
// carried, with a line; each in its own place stays worn.
TEST_F(PlayerRecord, EquippedItemsWhereTheyCannotGoAreTakenOff) {
  SItemType& shield = AddItemType("base_shield", 2, 1);
  SItemType& mail = AddItemType("base_mail", 3, 3);
  SItemType& sword = AddItemType("base_sword", 1, 2);
  SItemType& boots = AddItemType("base_boots", 3, 6);
  SItemType& quiver = AddItemType("base_quiver", 1, 11);
  SItemType& ring = AddItemType("base_ring", 4, 2);
  SItemType& amulet = AddItemType("base_amulet", 4, 1);
  SItemType& book = AddItemType("base_spellbook", 9, 2);
  struct Case {
    SItemType* type;
    int slot;
    bool setB;
    bool worn;
  };
  // The first ten stay worn and the other nine come off. The set matters as well as the slot: the
  // quiver in slot 12 and the boots in slot 11 stay in the first set but are taken off in the
  // second.
  const Case cases[] = {
      {&shield, 6, false, true},  {&shield, 6, true, true},   {&mail, 4, false, true},
      {&sword, 5, false, true},   {&sword, 6, true, true},    {&boots, 11, false, true},
      {&quiver, 12, false, true}, {&ring, 8, false, true},    {&ring, 9, false, true},
      {&amulet, 3, false, true},  {&shield, 4, false, false}, {&book, 6, false, false},
      {&sword, 11, false, false}, {&mail, 6, false, false},   {&quiver, 5, false, false},
      {&quiver, 12, true, false}, {&boots, 11, true, false},  {&ring, 3, false, false},
      {&amulet, 8, false, false},
  };
  for (const Case& c : cases) {
    // Worded as the log words it, since it becomes part of the expected line below.
    const std::string where = "slot " + std::to_string(c.slot) + (c.setB ? " of the second set" : "");
    SCOPED_TRACE(std::string(c.type->name.name) + " in " + where);
    SPlayer& p = game->player;
    // The same player serves every case. The slots point at the entries deleted here, so both sets
    // are emptied before they are filled again.
    p.inventory.DeleteEntries();
    std::fill(std::begin(p.equipment), std::end(p.equipment), nullptr);
    std::fill(std::begin(p.equipmentSetB), std::end(p.equipmentSetB), nullptr);
    // A portrait that the worlds hold. Any other would add a line of its own to the dropped list
    // and spoil the comparison at the end.
    p.portrait = "bres_head07";
    p.inventory.AddItems(c.type, 1);
    (c.setB ? p.equipmentSetB : p.equipment)[c.slot] = p.inventory.entries[0];
    // Each case saves into fresh dictionaries, so its item does not depend on what the cases
    // before it entered.
    game->saveManager.ResetDictionaries();
    const Bytes bytes = Written([&](SArchive& a) { p.Save(a, game->saveManager); });
    game->saveManager.dropped.clear();
    SPlayer q;
    // Taking an item off is a repair and not a refusal: the checking read still holds.
    ASSERT_TRUE(Read(bytes, SSaveManager::kVersion, q));
    ASSERT_EQ(q.inventory.Count(), 1) << "carried either way";
    EXPECT_EQ((c.setB ? q.equipmentSetB : q.equipment)[c.slot], c.worn ? q.inventory.entries[0] : nullptr);
    const std::vector<std::string> lines = {", but the item \"" + std::string(c.type->name.name) +
                                            "\" worn in " + where +
                                            ", where it cannot go any more, is taken off"};
    EXPECT_EQ(game->saveManager.dropped, c.worn ? std::vector<std::string>{} : lines);
  }
}

// A portrait no loaded world has any more becomes the race's, else the first head creation offers: here
// the eighth, the only head the worlds hold.
TEST_F(PlayerRecord, APortraitNoWorldHasBecomesOneTheyOffer) {
  RecordSpec spec;
  // The fixture has no face or picture of this name.
  spec.portrait = "bres_head08";
  game->saveManager.dropped.clear();
  SPlayer q;
  ASSERT_TRUE(Read(LayRecord(spec), spec.version, q));
  EXPECT_EQ(q.portrait, "bres_head07");
  EXPECT_EQ(game->saveManager.dropped,
            std::vector<std::string>{", but the portrait \"bres_head08\" is no picture of the loaded worlds "
                                     "and becomes \"bres_head07\""});
  // While the load has not opened every world, a portrait may be of one still to open.
  game->saveManager.dropped.clear();
  // With the tables marked incomplete, Load keeps the name as saved and writes no line. The flag
  // is set back right after the read.
  game->saveManager.tablesComplete = false;
  SPlayer before;
  ASSERT_TRUE(Read(LayRecord(spec), spec.version, before));
  game->saveManager.tablesComplete = true;
  EXPECT_EQ(before.portrait, "bres_head08");
  EXPECT_EQ(game->saveManager.dropped, std::vector<std::string>{});
}

// A spell known under school 1 that a later world moved: filed under its own school, or forgotten when
// no character learns from that school; a line says which.
TEST_F(PlayerRecord, ASpellMovedToAnotherSchoolIsKnownUnderItsOwn) {
  SSpell& heal = AddSpell("base_heal", 1, 10);
  struct Case {
    uint8_t school;
    const char* line;
  };
  // The school is where the worlds have the spell at load time, while the record lists it under
  // school 1 in every case. Without a line the spell is where it was saved.
  const Case cases[] = {
      {1, nullptr},
      {2, "the spell \"base_heal\" known under school 1 is filed under its own school, 2"},
      {6, "the spell \"base_heal\" known under school 1 is filed under its own school, 6"},
      {0,
       "the spell \"base_heal\" known under school 1 is forgotten: its school, 0, is none a character learns "
       "from"},
      {7,
       "the spell \"base_heal\" known under school 1 is forgotten: its school, 7, is none a character learns "
       "from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.school));
    // Changes the game's own spell, which is how a later world that moved it looks to Load.
    heal.school = c.school;
    game->saveManager.ResetDictionaries();
    RecordSpec spec;
    spec.spellIndex = game->saveManager.GetSpellIndex("base_heal", &heal);
    game->saveManager.dropped.clear();
    SPlayer q;
    ASSERT_TRUE(Read(LayRecord(spec), spec.version, q));
    // Goes through all the lists, 0 included, so a spell left behind under school 1 or filed twice
    // would be noticed.
    for (int school = 0; school < SPlayer::kSpellSchoolLists; ++school) {
      // Schools 1 to 6 can be learned from. The record has a seventh list as well, but a spell
      // whose own school is 7 is forgotten.
      const bool known = school == c.school && school >= 1 && school <= 6;
      EXPECT_EQ(q.spellsBySchool[school],
                known ? std::vector<const SSpell*>{&heal} : std::vector<const SSpell*>{})
          << school;
    }
    EXPECT_EQ(game->saveManager.dropped, c.line != nullptr
                                             ? std::vector<std::string>{std::string(", but ") + c.line}
                                             : std::vector<std::string>{});
  }
}

// Each known spell is saved once, in its school's list. A spell named twice, in one list or in two, or
// once more after a later world moved it, refuses the record; spells of several schools load as saved.
TEST_F(PlayerRecord, ASpellKnownTwiceRefusesTheRecord) {
  SSpell& heal = AddSpell("base_heal", 1, 10);
  SSpell& shield = AddSpell("base_shield", 2, 10);
  SSpell& curse = AddSpell("base_curse", 4, 10);
  SSpell& charm = AddSpell("base_charm", 4, 10);
  game->saveManager.ResetDictionaries();
  const uint16_t h = game->saveManager.GetSpellIndex("base_heal", &heal);
  const uint16_t s = game->saveManager.GetSpellIndex("base_shield", &shield);
  const uint16_t c = game->saveManager.GetSpellIndex("base_curse", &curse);
  const uint16_t m = game->saveManager.GetSpellIndex("base_charm", &charm);
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint16_t>> known;  // school, index
    uint8_t healSchool;                           // where the worlds have the healing spell now
    const char* refusal;                          // null: loads
  };
  // In the fourth case the entry under school 1 is filed under 2, and the one already listed there
  // is then the second. In the last, the first entry is forgotten because of school 7 and still
  // counts as seen, so the one under 3 is refused. A repeat is therefore judged by what was read,
  // not by what the lists hold.
  const Case cases[] = {
      {"one of each school", {{1, h}, {2, s}, {4, c}, {4, m}}, 1, nullptr},
      {"the protection spell's index made the mind spell's",
       {{1, h}, {2, c}, {4, c}},
       1,
       "the spell \"base_curse\" is known twice, the second time under school 4"},
      {"twice in one list",
       {{4, c}, {4, m}, {4, c}},
       1,
       "the spell \"base_curse\" is known twice, the second time under school 4"},
      {"moved onto a list that holds it",
       {{1, h}, {2, h}},
       2,
       "the spell \"base_heal\" is known twice, the second time under school 2"},
      {"forgotten, then named again",
       {{1, h}, {3, h}},
       7,
       "the spell \"base_heal\" is known twice, the second time under school 3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Set after the indexes were drawn, which stay the same: the dictionary knows the spell by its
    // name.
    heal.school = k.healSchool;
    RecordSpec spec;
    // Pairs of the same school keep their order within that list, which decides which entry is the
    // second.
    for (const auto& [school, index] : k.known) spec.spells[school].push_back(index);
    PdbRecord record = RecordOf(LayRecord(spec));
    SArchive archive(game.get());
    archive.SetChecking(true);
    archive.AttachRecord(record);
    SPlayer q;
    q.AttachGame(game.get());
    q.Load(archive, spec.version, game->saveManager);
    EXPECT_EQ(archive.GetFailure(), k.refusal != nullptr ? k.refusal : "");
    if (k.refusal != nullptr) continue;
    EXPECT_EQ(q.spellsBySchool[1], std::vector<const SSpell*>{&heal});
    EXPECT_EQ(q.spellsBySchool[2], std::vector<const SSpell*>{&shield});
    // Two spells of one school load in the order in which they were saved.
    EXPECT_EQ(q.spellsBySchool[4], (std::vector<const SSpell*>{&curse, &charm}));
  }
  heal.school = 1;
}

// The same kind 5 that a checking read refuses. With checking off there is no failure to hand
// back, so Load stops with a fatal error instead.
TEST_F(PlayerRecord, AnUnsavedKindIsFatalOutsideACheck) {
  RecordSpec spec;
  spec.withEffect = true;
  spec.effectKind = 5;
  SPlayer q;
  // The detail names the kind and the category, 23 being the spec's default, along with the record
  // they were read from.
  EXPECT_FATAL_DETAIL(Read(LayRecord(spec), 133, q, false), OrvaneTest::FatalHead("Game/SPlayer", 402),
                      "An effect of kind 5 in category 23 in \"OrvaneTest record 4000\"");
}

}  // namespace
