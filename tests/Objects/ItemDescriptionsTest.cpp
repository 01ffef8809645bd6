/*
 * Checks the texts that effects, effect lists and item types produce for the player, inside a
 * small game built by TablesGame. The helpers reduce a text to its numbers, its lines or the order
 * of certain names, so most checks hold whatever the wording is, and many only demand that two
 * situations read differently. Effects are described either alone, through Describe, or as part of
 * a list that joins their lines with a carriage return. Item types are described with an optional
 * entry, which carries the condition or charges and may carry effects of its own. Game state such
 * as race, skills and known spells feeds into the texts, so tests change it between calls and the
 * order of those changes matters.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

// The numbers of a text in order, with their signs, decimals and per cent signs.
std::vector<std::string> Numbers(const std::string& text) {
  // The sign, the decimals and the per cent sign belong to the match, so "+25%" is one token and
  // differs from "25", while "95/1000" gives "95" and "1000".
  static const std::regex number(R"([+-]?\d+(\.\d+)?%?)");
  std::vector<std::string> found;
  // A default-constructed iterator marks the end of the matches. The iterators refer to both the
  // pattern and the text, which is why the pattern is static and the text is taken by reference.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

// Splits at carriage returns, the line break of these descriptions. The result has at least one
// element, so callers may use back() and [0] freely; an empty text gives one empty line, and a
// trailing break gives an empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
    lines.push_back(text.substr(start, cr - start));
  // The rest after the last break is added even when it is empty, which is how a stray break at
  // the end of a text shows up in the line counts.
  lines.push_back(text.substr(start));
  return lines;
}

// Whether the names occur in the text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& names) {
  size_t at = 0;
  for (const std::string& name : names) {
    at = text.find(name, at);
    if (at == std::string::npos) return false;
    // The search goes on behind the match, so one occurrence cannot serve two names. An empty list
    // of names is accepted for any text.
    at += name.size();
  }
  return true;
}

class Descriptions : public TablesGame {
 protected:
  // The base set-up has to run first, because the lines after it already use the game. Skills and
  // attributes are then filled in, as the tests look for names such as "Lockpicking" and
  // strength's own name.
  void SetUp() override {
    TablesGame::SetUp();
    game->player.race = 2;  // a living race: every skill and both spell kinds open
    game->skills.Init(game.get());
    game->attributes.Init(game.get());
  }

  // The text starts as "stale" so that an effect with nothing to say must clear it: the cases that
  // expect "" would fail if the old content stayed. Appending is the behaviour of DescribeEffects,
  // not of a single effect.
  std::string Describe(const SEnchantment& effect, int context, int level = 0) {
    std::string text = "stale";
    effect.Describe(*game, context, level, text);
    return text;
  }

  // Registers a new type in the game's table and returns a reference to it, so a test can go on
  // setting its fields. The table owns the object; internal name and shown name are the same text.
  SItemType& Type(uint8_t itemClass, uint8_t subclass, const char* displayName) {
    auto type = std::make_unique<SItemType>();
    type->game = game.get();
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->displayName = displayName;
    type->name.SetName(displayName);
    // The reference is taken before the move, since the unique pointer is null afterwards while
    // the object itself stays where it is on the heap.
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }

  // The entry belongs to the caller and is in no item list. It only points at its type; the value
  // serves as condition for armour and as charges for wands.
  std::unique_ptr<SItemEntry> Entry(const SItemType& type, uint16_t value) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    return entry;
  }

  // With numbers set, condition and workmanship appear as figures such as "95/1000" or "(50)";
  // otherwise they appear as grade words.
  std::string Description(const SItemType& type, const SItemEntry* entry, bool numbers = false) {
    std::string text;
    type.Describe(entry, text, numbers, 0, false);
    return text;
  }
};

TEST_F(Descriptions, NumbersAndNamesOfEffectsByOwner) {
  SAttribute& strength = game->attributes.rows[1];
  // A stored 125 on armour reads "+25%" and a damage of 130 reads "+30%", the part above 100,
  // whereas a damage of -7 stays an absolute "-7". The potion expects the bare magnitude 4, since
  // a word carries the sign there. An unknown attribute key and an effect type beyond the table
  // give no text at all.
  const struct {
    const char* what;
    std::unique_ptr<SEnchantment> effect;
    int context;
    int level;
    std::vector<std::string> numbers;
    std::vector<std::string> names;
  } cases[] = {
      {"fortify skill on a ring", Effect(1, 5, 3, 18), SEnchantment::kAccessory, 0, {"+5"}, {"Lockpicking"}},
      {"resist poison 125 on armour", Effect(15, 125), SEnchantment::kArmour, 0, {"+25%"}, {}},
      {"drain of an attribute in a potion",
       Effect(2, -4, 4, 1),
       SEnchantment::kPotion,
       0,
       {"4", "0"},
       {strength.name}},
      {"attribute that does not exist", Effect(2, 4, 3, 9), SEnchantment::kArmour, 0, {}, {}},
      {"decoded damage percent on a weapon", Effect(25, 130), SEnchantment::kWeapon, 0, {"+30%"}, {}},
      {"absolute damage on a weapon", Effect(25, -7), SEnchantment::kWeapon, 0, {"-7"}, {}},
      {"health lost to a disease", Effect(25, -2), SEnchantment::kDisease, 0, {"-2"}, {}},
      {"workmanship on a bow", Effect(58, 3), SEnchantment::kBow, 0, {"+3"}, {}},
      {"recharge at level 7", Effect(49, 0), SEnchantment::kSpell, 7, {"21"}, {}},
      {"type without a line in the context", Effect(12, 0), SEnchantment::kArmour, 0, {}, {}},
      {"type outside the table", Effect(59, 10), SEnchantment::kSpell, 0, {}, {}},
  };
  for (const auto& c : cases) {
    const std::string text = Describe(*c.effect, c.context, c.level);
    EXPECT_EQ(Numbers(text), c.numbers) << c.what << ": " << text;
    EXPECT_TRUE(InOrder(text, c.names)) << c.what << ": " << text;
    // Without this check a text that has words but no digits would pass as "no line", because both
    // lists of the case are empty.
    if (c.numbers.empty() && c.names.empty()) {
      EXPECT_EQ(text, "") << c.what;
    }
  }
}

// Strength and duration grow by a percentage of the caster's level: at level 30 the strength is 5
// + 30 x 10 / 100 = 8 and the duration is 10 + 30 x 20 / 100 = 16.
TEST_F(Descriptions, SpellsShowTheirValueAtTheCastersLevel) {
  auto skill = Effect(1, 5, 4, 18);
  skill->strengthPerLevel = 10;
  skill->duration = 10;
  skill->durationPerLevel = 20;
  const std::string text = Describe(*skill, SEnchantment::kSpell, 30);
  EXPECT_EQ(Numbers(text), (std::vector<std::string>{"8", "16"})) << text;
  EXPECT_TRUE(InOrder(text, {"Lockpicking"}));

  // A negative value gets the other sign word and shows its magnitude.
  skill->strength = -20;
  // The growth is added to the signed value before the sign is dropped: -20 + 3 = -17, shown as
  // 17.
  const std::string drained = Describe(*skill, SEnchantment::kSpell, 30);
  EXPECT_EQ(Numbers(drained), (std::vector<std::string>{"17", "16"})) << drained;
  EXPECT_NE(drained.substr(0, 3), text.substr(0, 3));

  // No growth per level is set here, so level 40 leaves the 25 as it is.
  auto poison = Effect(15, 25, 4);
  poison->duration = 1;
  const std::string resist = Describe(*poison, SEnchantment::kSpell, 40);
  EXPECT_EQ(Numbers(resist), (std::vector<std::string>{"25%", "1"})) << resist;
  poison->duration = 2;
  // Both texts are compared from the same offset, four characters before the end of the one-turn
  // text. The counts 1 and 2 are one digit each, so they do not shift what follows.
  EXPECT_NE(Describe(*poison, SEnchantment::kSpell, 40).substr(resist.size() - 4),
            resist.substr(resist.size() - 4))
      << "one turn and two turns differ in the unit";

  auto carrying = Effect(20, -10, 4);
  carrying->duration = 30;
  const std::string heavier = Describe(*carrying, SEnchantment::kPotion);
  EXPECT_EQ(Numbers(heavier), (std::vector<std::string>{"10", "30"})) << heavier;
  // Strengths of -10 and 10 yield the same two numbers, so any difference between the texts must
  // lie in the words.
  carrying->strength = 10;
  EXPECT_NE(Describe(*carrying, SEnchantment::kPotion), heavier) << "the increase and decrease words differ";

  // Skill key 21 is not in the skill table and stops with a fatal error as soon as a line needs
  // the name, unlike the unknown attribute above, which merely gives an empty text.
  auto unknownSkill = Effect(1, 5, 3, 21);
  EXPECT_FATAL_AT(Describe(*unknownSkill, SEnchantment::kAccessory), "Objects/SEnchantments", 220);
  EXPECT_EQ(Describe(*unknownSkill, SEnchantment::kIngredient), "")
      << "a context without a line needs no skill";
}

TEST_F(Descriptions, WandsCountTheirCharges) {
  SSpell& scaling = AddSpell("base_firebolt", 3, 100, 25);
  SSpell& fixed = AddSpell("base_cure", 1, 100, 12);
  scaling.displayName = "Firebolt";
  fixed.displayName = "Cure";
  // In the wand context the level argument carries the charges left. They are printed only when
  // below the full 5: 65535 and 5 give "8" and "5", while 4 gives "8", "4" and "5", where 8 is the
  // strengthPerLevel set below.
  auto wand = Effect(31, 5, 2, 0, "base_firebolt");
  wand->strengthPerLevel = 8;
  EXPECT_EQ(Numbers(Describe(*wand, SEnchantment::kWand, 65535)), (std::vector<std::string>{"8", "5"}));
  EXPECT_EQ(Numbers(Describe(*wand, SEnchantment::kWand, 5)), (std::vector<std::string>{"8", "5"}));
  EXPECT_EQ(Numbers(Describe(*wand, SEnchantment::kWand, 4)), (std::vector<std::string>{"8", "4", "5"}));
  EXPECT_TRUE(InOrder(Describe(*wand, SEnchantment::kWand, 4), {"Firebolt"}));

  auto cure = Effect(31, 5, 2, 0, "base_cure");
  EXPECT_EQ(Numbers(Describe(*cure, SEnchantment::kWand, 65535)), (std::vector<std::string>{"5"}));
  EXPECT_EQ(Numbers(Describe(*cure, SEnchantment::kWand, 1)), (std::vector<std::string>{"1", "5"}));
  EXPECT_TRUE(InOrder(Describe(*cure, SEnchantment::kSpellBook), {"\"Cure\""}));

  // A wand whose spell name is not in the spell table gets an empty text instead of a fatal error.
  auto missing = Effect(31, 5, 2, 0, "base_nowhere");
  EXPECT_EQ(Describe(*missing, SEnchantment::kWand, 65535), "");
}

TEST_F(Descriptions, IngredientsRevealEffectsWithAlchemy) {
  SEnchantmentList list;
  for (uint8_t type : {3, 9, 19, 26}) list.entries.Add(Effect(type, 10, 4));
  std::string hiddenLine;
  {
    // Collects the text that stands in for an unrevealed effect, to compare the lines below
    // against it without knowing its wording.
    SEnchantmentList one;
    one.entries.Add(Effect(38, 10, 4));  // ingredients show type 38 as the unknown effect
    one.Describe(*game, SEnchantment::kIngredient, 0, hiddenLine);
  }
  // The values 29 and 30 lie on both sides of the step that reveals the second line; at 60 the
  // third is revealed as well.
  const struct {
    uint16_t alchemy;
    int shown;  // lines with their own text
  } cases[] = {{29, 1}, {30, 2}, {60, 3}};
  for (const auto& c : cases) {
    game->player.skills[16] = c.alchemy;
    std::string text;
    list.Describe(*game, SEnchantment::kIngredient, 0, text);
    const auto lines = Lines(text);
    // Four effects go in and three lines are expected whatever the alchemy skill is. The assertion
    // also guards the indexing of the lines below.
    ASSERT_EQ(lines.size(), 3u) << c.alchemy << ": " << text;
    for (int i = 0; i < 3; ++i) {
      std::string own;
      list.entries[i]->Describe(*game, SEnchantment::kIngredient, 0, own);
      EXPECT_EQ(lines[size_t(i)], i < c.shown ? own : hiddenLine) << c.alchemy << " line " << i;
    }
  }
}

// An effect with nothing to say in a context leaves no blank line in the middle of the description and
// no line break at its end.
TEST_F(Descriptions, EffectsWithoutALineLeaveNoGap) {
  SEnchantmentList potion;
  potion.entries.Add(Effect(3, 10));        // heal: a potion's line
  potion.entries.Add(Effect(1, 5, 3, 18));  // a skill bonus: nothing for a potion
  potion.entries.Add(Effect(9, 4));         // restore mana: a potion's line
  potion.entries.Add(Effect(58, 2));        // workmanship: nothing for a potion
  std::string heal;
  std::string silent;
  std::string mana;
  potion.entries[0]->Describe(*game, SEnchantment::kPotion, 0, heal);
  potion.entries[1]->Describe(*game, SEnchantment::kPotion, 0, silent);
  potion.entries[2]->Describe(*game, SEnchantment::kPotion, 0, mana);
  // These three checks make sure that the potion really mixes effects with and without a line;
  // otherwise the comparison at the end would prove nothing about gaps.
  ASSERT_FALSE(heal.empty());
  ASSERT_TRUE(silent.empty());
  ASSERT_FALSE(mana.empty());
  std::string whole;
  potion.Describe(*game, SEnchantment::kPotion, 0, whole);
  EXPECT_EQ(whole, heal + "\r" + mana);
}

TEST_F(Descriptions, DiseasesAndAbilitiesDescribeTheirLists) {
  SAbility ability;
  ability.effects.entries.Add(Effect(1, 5, 3, 18));
  ability.effects.entries.Add(Effect(15, 120));
  ability.effects.entries.Add(Effect(11, 3));
  ability.effects.entries.Add(Effect(10, -2));
  std::string whole;
  ability.DescribeEffects(*game, whole);
  std::string first;
  std::string second;
  ability.DescribeEffectRange(*game, first, 0, 2);
  // The upper bound 10 runs past the four effects and is cut off there. Joining both ranges with
  // one break must give the whole text, so neither range may begin or end with a break.
  ability.DescribeEffectRange(*game, second, 2, 10);
  EXPECT_EQ(first + "\r" + second, whole);
  EXPECT_EQ(Lines(second).size(), 2u);
  EXPECT_EQ(whole.find_first_of("0123456789"), std::string::npos) << "digits become number glyphs";

  SDiseaseType disease;
  disease.effects.entries.Add(Effect(25, -2));
  disease.effects.entries.Add(Effect(15, 80));
  std::string symptoms = "before:";
  disease.DescribeEffects(*game, symptoms);
  EXPECT_EQ(symptoms.rfind("before:", 0), 0u) << "the lines are appended";
  // Two effects make two lines in total, so the first one continues directly behind "before:"
  // without a break.
  EXPECT_EQ(Lines(symptoms).size(), 2u);
}

TEST_F(Descriptions, DisplayNamesByClass) {
  auto name = [&](const SItemType& type, const SItemEntry* entry, bool oneLine) {
    std::string text;
    type.GetDisplayName(entry, text, oneLine);
    return text;
  };
  SItemType& potion = Type(8, 1, "Healing");
  SItemType& crafted = Type(8, 1, "Healing");
  // The flag is the only difference between the two potions, so the changed first line must come
  // from it; the name moves to a line of its own.
  crafted.flags = SItemType::kFlagCrafted;
  const auto plain = Lines(name(potion, nullptr, false));
  const auto made = Lines(name(crafted, nullptr, false));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], "Healing");
  EXPECT_NE(made[0], plain[0]);
  EXPECT_NE(made[0].find(plain[0]), 0u) << "the crafted word comes first";

  SItemType& scroll = Type(9, 1, "Light");
  EXPECT_EQ(name(scroll, nullptr, true), "Light");
  EXPECT_EQ(Lines(name(scroll, nullptr, false)).size(), 2u);

  AddSpell("base_flash", 2, 10).displayName = "Flash";
  SItemType& blank = Type(9, 3, "Blank Scroll");
  // The spell sits in the entry's effects, not in the type's, so a blank scroll is named after
  // what was written on it and keeps its own name when there is no entry.
  auto written = Entry(blank, 0);
  written->effects = std::make_unique<SEnchantmentList>();
  written->effects->entries.Add(Effect(31, 1, 2, 0, "base_flash"));
  EXPECT_EQ(name(blank, written.get(), true), "Flash");
  EXPECT_EQ(Lines(name(blank, written.get(), false))[1], "Flash");
  // This spell is not in the table. The name then falls back to a general text, which has one form
  // for a single line and another for two.
  auto lost = Entry(blank, 0);
  lost->effects = std::make_unique<SEnchantmentList>();
  lost->effects->entries.Add(Effect(31, 1, 2, 0, "base_gone"));
  const std::string unknownTwo = name(blank, lost.get(), false);
  const std::string unknownOne = name(blank, lost.get(), true);
  EXPECT_EQ(unknownTwo.find("Blank Scroll"), std::string::npos);
  EXPECT_NE(unknownTwo, unknownOne);
  EXPECT_EQ(name(blank, nullptr, false), "Blank Scroll");

  // Both entries still point at the scroll type, but the method is called on the wand, and the
  // expected texts follow the wand.
  SItemType& emptyWand = Type(9, 5, "Empty Wand");
  EXPECT_NE(name(emptyWand, lost.get(), true), unknownOne) << "the unknown wand has its own text";
  EXPECT_TRUE(InOrder(name(emptyWand, written.get(), false), {"Flash"}));
  EXPECT_EQ(Lines(name(Type(9, 2, "Fire"), nullptr, true)).back(), "\"Fire\"");
  EXPECT_EQ(name(Type(13, 1, "Rope"), nullptr, false), "Rope");
}

TEST_F(Descriptions, DescriptionLinesInTheirOrder) {
  SItemType& gold = Type(10, 0, "Gold");
  // Weights are stored in hundredths: 150 is shown as 1.5 and 250 as 2.5.
  gold.weight = 150;
  SItemType& rope = Type(13, 0, "Rope");
  rope.weight = 150;
  EXPECT_TRUE(InOrder(Description(rope, nullptr), {"1.5"}));
  EXPECT_EQ(Description(gold, nullptr).find("1.5"), std::string::npos) << "gold has no weight line";

  SItemType& shortSword = Type(1, 1, "Short Sword");
  shortSword.weight = 250;
  SItemType& axe = Type(1, 2, "Axe");
  axe.weight = 250;
  const auto swordLines = Lines(Description(shortSword, nullptr));
  const auto axeLines = Lines(Description(axe, nullptr));
  // The two weapons differ in name and subclass, and the short sword must have exactly one line
  // more. The loop then finds the weight line, behind which the texts begin to part.
  ASSERT_EQ(swordLines.size(), axeLines.size() + 1);
  size_t weightLine = 0;
  while (weightLine < axeLines.size() && axeLines[weightLine].find("2.5") == std::string::npos) ++weightLine;
  ASSERT_LT(weightLine, axeLines.size());
  EXPECT_EQ(swordLines[weightLine], axeLines[weightLine]);
  EXPECT_NE(swordLines[weightLine + 1], axeLines[weightLine + 1]) << "the off-hand line follows the weight";

  // Conditions of 1,000 by grade, and as numbers.
  SItemType& mail = Type(2, 1, "Mail");
  mail.maxCondition = 1000;
  // A new entry is made on each call, while maximum and workmanship are read from mail at that
  // moment, so changes to mail between calls take effect.
  auto at = [&](uint16_t condition, bool numbers) {
    auto entry = Entry(mail, condition);
    return Description(mail, entry.get(), numbers);
  };
  // Each grade boundary from both sides.
  struct Grade {
    uint16_t value;
    const char* line;
  };
  // With a maximum of 1000 the grades change at 100, 300 and 700, and only the full 1000 is
  // perfect.
  for (const Grade& g :
       {Grade{99, "Condition: broken"}, Grade{100, "Condition: damaged"}, Grade{299, "Condition: damaged"},
        Grade{300, "Condition: average"}, Grade{699, "Condition: average"}, Grade{700, "Condition: good"},
        Grade{999, "Condition: good"}, Grade{1000, "Condition: perfect"}})
    EXPECT_TRUE(InOrder(at(g.value, false), {g.line})) << g.value << ": " << at(g.value, false);
  EXPECT_TRUE(InOrder(at(95, true), {"95/1000"}));
  mail.maxCondition = 0;
  const std::string full = at(0, false);
  // The maximum has to be restored before the comparison, since at() describes mail as it is at
  // that moment.
  mail.maxCondition = 1000;
  EXPECT_EQ(full, at(1000, false)) << "a maximum of 0 reads as full condition";

  // Workmanship 5 at full condition: 50, the second grade.
  auto workmanship = [&](uint8_t w, bool numbers) {
    mail.workmanship = w;
    return at(1000, numbers);
  };
  EXPECT_TRUE(InOrder(workmanship(5, true), {"(50)"}));
  // At full condition w is ten times the workmanship: 28, 58 and 89 part the four grades.
  for (const Grade& g :
       {Grade{2, "Workmanship: crude"}, Grade{3, "Workmanship: fair"}, Grade{5, "Workmanship: fair"},
        Grade{6, "Workmanship: fine"}, Grade{8, "Workmanship: fine"}, Grade{9, "Workmanship: masterly"}})
    EXPECT_TRUE(InOrder(workmanship(uint8_t(g.value), false), {g.line})) << int(g.value);
}

TEST_F(Descriptions, EnchantabilityGradesAndEffects) {
  SItemType& ring = Type(4, 1, "Ring");
  std::set<std::string> grades;
  std::string previous;
  // Neighbouring values lie on both sides of 100, 200, 300 and 500. Eleven values must give six
  // different texts, so some neighbours have to share one.
  for (uint16_t e : {0, 1, 99, 100, 199, 200, 299, 300, 499, 500, 9000}) {
    ring.enchantCapacity = e;
    std::string text;
    ring.DescribeEnchantability(text);
    grades.insert(text);
  }
  EXPECT_EQ(grades.size(), 6u);
  ring.enchantCapacity = 0;
  std::string notEnchantable;
  ring.DescribeEnchantability(notEnchantable);
  EXPECT_NE(Description(ring, nullptr).find(notEnchantable), std::string::npos);

  // The entry's own effects take the place of the type's.
  ring.effects = std::make_unique<SEnchantmentList>();
  ring.effects->entries.Add(Effect(1, 5, 3, 18));
  auto entry = Entry(ring, 0);
  entry->effects = std::make_unique<SEnchantmentList>();
  entry->effects->entries.Add(Effect(1, 7, 3, 20));
  // The capacity is still 0 here, yet its line must be gone: effects take its place in the
  // description.
  const std::string own = Description(ring, entry.get());
  EXPECT_TRUE(InOrder(own, {"+7", "Stealth"}));
  EXPECT_EQ(own.find("Lockpicking"), std::string::npos);
  EXPECT_EQ(own.find(notEnchantable), std::string::npos);
}

TEST_F(Descriptions, BooksAndSpellBooksByWhatThePlayerKnows) {
  // Dexterity 10 goes with the book's skill. With skill 18 untouched the book can teach, with 20
  // it cannot, and once its title is among the read items a third text replaces both.
  game->player.attributes[2] = 10;
  SItemType& book = Type(5, 1, "Locks Explained");
  book.effects = std::make_unique<SEnchantmentList>();
  book.effects->entries.Add(Effect(1, 1, 3, 18));  // teaches lock-picking (dexterity)
  const std::string canLearn = Lines(Description(book, nullptr)).back();
  game->player.skills[18] = 20;
  const std::string cannot = Lines(Description(book, nullptr)).back();
  game->player.readItems.emplace_back("Locks Explained");
  const std::string read = Lines(Description(book, nullptr)).back();
  // A set of size 3 means that all three texts differ from one another.
  EXPECT_EQ(std::set<std::string>({canLearn, cannot, read}).size(), 3u);

  SSpell& heal = AddSpell("base_mend", 1, 10);
  SItemType& spellBook = Type(9, 2, "Mend");
  spellBook.effects = std::make_unique<SEnchantmentList>();
  spellBook.effects->entries.Add(Effect(31, 1, 2, 0, "base_mend"));
  const std::string unknown = Lines(Description(spellBook, nullptr)).back();
  game->player.spellsBySchool[1].push_back(&heal);
  const std::string known = Lines(Description(spellBook, nullptr)).back();
  // The spell is forgotten again before the race changes, so the third text can only come from the
  // undead race.
  game->player.spellsBySchool[1].clear();
  game->player.race = SPlayer::kUndeadRace;
  const std::string barred = Lines(Description(spellBook, nullptr)).back();
  EXPECT_EQ(std::set<std::string>({unknown, known, barred}).size(), 3u);

  // An undead reader cannot read a healing scroll; an empty wand cannot be used.
  SItemType& scroll = Type(9, 1, "Mending");
  scroll.effects = std::make_unique<SEnchantmentList>();
  scroll.effects->entries.Add(Effect(31, 1, 2, 0, "base_mend"));
  auto scrollEntry = Entry(scroll, 1);
  // The player is still undead here. The same scroll must lose exactly one line once the race is a
  // living one again.
  const size_t undeadLines = Lines(Description(scroll, scrollEntry.get())).size();
  game->player.race = 2;
  EXPECT_EQ(Lines(Description(scroll, scrollEntry.get())).size() + 1, undeadLines);
  SItemType& wand = Type(9, 4, "Wand of Mending");
  wand.effects = std::make_unique<SEnchantmentList>();
  wand.effects->entries.Add(Effect(31, 3, 2, 0, "base_mend"));
  auto charged = Entry(wand, 3);
  // A value of 0 means no charges left, which adds one line compared with the charged wand.
  auto spent = Entry(wand, 0);
  EXPECT_EQ(Lines(Description(wand, charged.get())).size() + 1, Lines(Description(wand, spent.get())).size());
}

}  // namespace
}  // namespace OrvaneTest
