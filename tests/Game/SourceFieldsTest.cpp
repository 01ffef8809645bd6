#include "common/SourceFields.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvaneTest {
namespace {

using OrvaneTools::NameKind;
using OrvaneTools::SourceFields;
using Names = std::vector<SourceFields::Name>;

// A conversation condition's text names what the condition's kind reads: items carried, a disease, a
// named entry (or the monster linked to it), a spell known, an ability, a global's value or stored
// time, a quest's state, the current map, the current world, the partner's look and its type. Every
// other kind reads no text.
TEST(SourceFieldsTest, AConditionTextNamesWhatItsKindReads) {
  const std::map<int, NameKind> named = {
      {18, NameKind::kItemType},    {19, NameKind::kDisease}, {20, NameKind::kEntry}, {22, NameKind::kEntry},
      {23, NameKind::kSpell},       {26, NameKind::kAbility}, {28, NameKind::kEntry}, {35, NameKind::kGlobal},
      {36, NameKind::kGlobal},      {39, NameKind::kGlobal},  {40, NameKind::kEntry}, {41, NameKind::kEntry},
      {42, NameKind::kQuest},       {43, NameKind::kQuest},   {44, NameKind::kQuest}, {45, NameKind::kMap},
      {46, NameKind::kWorld},       {48, NameKind::kEntry},   {50, NameKind::kEntry}, {59, NameKind::kLook},
      {60, NameKind::kMonsterType},
  };
  for (int kind = 0; kind <= 60; ++kind) {
    const auto found = named.find(kind);
    EXPECT_EQ(SourceFields::ConditionText(kind), found != named.end() ? found->second : NameKind::kNothing)
        << kind;
  }
}

// A condition play never reads as written is named: a kind nothing reads, an op outside 1..6 (but on
// kind 0, which passes whatever its op), a race key no player has, a key past the attributes, skills or
// amounts; the ends of each range pass.
TEST(SourceFieldsTest, AConditionPlayNeverReadsAsWrittenIsNamed) {
  struct Case {
    int kind, op, key;
    bool refused;
  } cases[] = {
      {1, 1, 0, true},   {5, 3, 0, true},   {0, 0, 0, false},  {11, 0, 0, true},  {11, 7, 0, true},
      {11, 1, 0, false}, {11, 6, 0, false}, {12, 1, 0, true},  {12, 1, 1, false}, {12, 1, 5, false},
      {12, 2, 9, true},  {14, 4, 0, true},  {14, 4, 5, false}, {14, 4, 6, true},  {15, 1, 20, false},
      {15, 1, 21, true}, {60, 1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!SourceFields::ConditionFault(c.kind, c.op, c.key).empty(), c.refused)
        << c.kind << " " << c.op << " " << c.key;
}

// The names a value gives, read as its field's row says: whole, by words, by commas, the first word, an
// effect's or an ingredient's name by the effect type, a condition's text by its kind (an answer's before
// its bar), a legend part's object and variant; "-" and a loot line's "random" name nothing, nor what
// the map's reader or the objects on an entry resolve.
TEST(SourceFieldsTest, AValueGivesTheNamesItsRowReads) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    Names names;
  } cases[] = {
      {"monster", "npc", "base_npctalker", {{NameKind::kNpc, "base_npctalker"}}},
      {"itempicture",
       "variants",
       "bres_red  bres_blue",
       {{NameKind::kVariant, "bres_red"}, {NameKind::kVariant, "bres_blue"}}},
      {"look",
       "pictures",
       "bres_rat0, bres_rat1 ,-",
       {{NameKind::kPicture, "bres_rat0"}, {NameKind::kPicture, "bres_rat1"}}},
      {"interior", "frame", "base_shop1 0 12 400", {{NameKind::kPicture, "base_shop1"}}},
      {"page", "", "-", {}},
      {"itemtype", "effect", "spell 0 name=base_spellheal", {{NameKind::kSpell, "base_spellheal"}}},
      {"itemtype", "effect", "17 20 name=base_fever duration=5", {{NameKind::kDisease, "base_fever"}}},
      {"itemtype", "effect", "banekind 5 name=bres_rat", {{NameKind::kLook, "bres_rat"}}},
      {"itemtype", "effect", "heal 5 name=base_spellheal", {}},
      {"monster",
       "effect",
       "damage 4 mode=2 name=base_spellfirebolt",
       {{NameKind::kSpell, "base_spellfirebolt"}}},
      {"monster",
       "effect",
       "curedisease 4 mode=2 name=base_fever",
       {{NameKind::kDisease, "base_fever"}, {NameKind::kSpell, "base_fever"}}},
      {"monster", "effect", "damage 4 name=base_spellfirebolt", {}},
      {"recipe", "condition", "resistdisease name=base_fever", {{NameKind::kDisease, "base_fever"}}},
      {"node", "condition", "43 1 1 text=base_quest_ledger", {{NameKind::kQuest, "base_quest_ledger"}}},
      {"node", "condition", "2 1 1", {}},
      {"node", "condition", "11 4 50 text=base_quest_ledger", {}},
      {"node",
       "answerif",
       "28 1 0 text=base_d1_lever | Pull it text=no",
       {{NameKind::kEntry, "base_d1_lever"}}},
      {"conversation", "start", "46 1 1 text=isle", {{NameKind::kWorld, "isle"}}},
      {"map legend",
       "layer.side2",
       "bres_shopdoor/bres_doormoss@base_npcsmith",
       {{NameKind::kMapObject, "bres_shopdoor"}, {NameKind::kVariant, "bres_doormoss"}}},
      {"map defaults", "floor", "bres_floor_stone", {{NameKind::kMapObject, "bres_floor_stone"}}},
      {"map loot", "", "random", {}},
      {"map loot", "", "base_dagger", {{NameKind::kItemType, "base_dagger"}}},
      {"map entry", "pile", "2", {{NameKind::kPile, "2"}}},
      {"map entry", "key", "base_d1_arrival#Go down?", {}},
      {"map monster", "entry", "base_d1_rat", {}},
      {"surface.txt", "worldmap", "base_worldmap", {{NameKind::kPicture, "base_worldmap"}}},
  };
  for (const Case& c : cases) {
    const SourceFields::Field* field = SourceFields::Find(c.section, c.key);
    ASSERT_NE(field, nullptr) << c.section << " " << c.key;
    EXPECT_EQ(SourceFields::NamesOf(*field, c.value), c.names) << c.section << " " << c.key << " " << c.value;
  }
}

// A key a section does not have finds no row; what the game's open finds among the worlds opened so far
// (a world's local tables, a monster's look, an item type's class and its class's picture) and what an
// NPC finds among the conversations read before it are looked up so, the rest among every world.
TEST(SourceFieldsTest, TheRowsKnowTheirKeysAndWhereANameIsFound) {
  for (const auto& [section, key] :
       {std::pair{"monster", "lvl"}, std::pair{"npc", "greting"}, std::pair{"map entry", "npc"},
        std::pair{"map legend", "layer.ceiling"}, std::pair{"nosuch", ""}})
    EXPECT_EQ(SourceFields::Find(section, key), nullptr) << section << " " << key;
  EXPECT_FALSE(SourceFields::Knows("nosuch"));
  EXPECT_TRUE(SourceFields::Knows("global"));
  struct Case {
    const char* section;
    const char* key;
    bool openedBefore;
    bool repeats;
  } cases[] = {
      {"monster", "look", true, false},      {"itemtype", "class", true, false},
      {"itemclass", "picture", true, false}, {"map monster", "", true, false},
      {"map loot", "", true, false},         {"map legend", "floor", true, false},
      {"npc", "greeting", true, true},       {"npc", "topic", true, true},
      {"itemclass", "icon", false, false},   {"monster", "npc", false, false},
      {"node", "condition", false, true},    {"interior", "frame", false, true},
  };
  for (const Case& c : cases) {
    const SourceFields::Field* field = SourceFields::Find(c.section, c.key);
    ASSERT_NE(field, nullptr) << c.section << " " << c.key;
    EXPECT_EQ(field->openedBefore, c.openedBefore) << c.section << " " << c.key;
    EXPECT_EQ(field->repeats, c.repeats) << c.section << " " << c.key;
  }
}

TEST(SourceFieldsTest, AnEffectTypeIsItsShortNameOrItsNumber) {
  EXPECT_EQ(SourceFields::EffectType("resistdisease"), 17);
  EXPECT_EQ(SourceFields::EffectType("workmanship"), 58);
  EXPECT_EQ(SourceFields::EffectType("31"), 31);
  for (const char* word : {"0", "59", "spel", "31x", ""})
    EXPECT_THROW(SourceFields::EffectType(word), std::runtime_error) << word;
}

}  // namespace
}  // namespace OrvaneTest
