// The one-line texts of effects, per type and owner.
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>

#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Objects/SEnchantment.h"

namespace {

constexpr const char* kFortifyWord = "Fortify";
constexpr const char* kDecreaseWord = "Drain";
constexpr const char* kUnknownEffect = "Unknown effect";
// Passed as the level of a wand, this means "full", whatever number of charges the wand holds.
constexpr uint16_t kFullCharges = 65535;

// Monster categories 0..4 by the effect's key, plural.

const char* TurnsText(int64_t n) {
  // Only exactly 1 is singular; 0 and negative numbers take the plural.
  return n == 1 ? "turn" : "turns";
}
const char* Points(int64_t n) {
  return n == 1 ? "point" : "points";
}
const char* Charges(int64_t n) {
  return n == 1 ? "charge" : "charges";
}
const char* SignWord(int64_t value) {
  // Zero counts as positive and reads "Fortify".
  return value >= 0 ? kFortifyWord : kDecreaseWord;
}

// The percent an encoded strength stands for, with its sign.
int32_t Decoded(int32_t value) {
  // 150 becomes 50 and -130 becomes -30. The result has a meaning only for strengths that hold a
  // percentage; an amount such as 30 would come out as -70.
  return value < -100 ? value + 100 : value - 100;
}
bool IsAbsolute(int32_t value) {
  // 100 is still an amount, while 101 already means 1 per cent.
  return value >= -100 && value <= 100;
}
bool IsConstant(int context) {
  // Contexts whose effects read as a standing bonus, such as "+5 Mana", with no number of turns.
  // Monsters, books and thrown weapons are not among them, so types that write for those test the
  // context themselves.
  switch (context) {
    case SEnchantment::kArmour:
    case SEnchantment::kWeapon:
    case SEnchantment::kAccessory:
    case SEnchantment::kAbility:
    case SEnchantment::kDisease:
    case SEnchantment::kStaff:
    case SEnchantment::kBow:
      return true;
    default:
      return false;
  }
}
bool IsOneOf(int context, std::initializer_list<int> contexts) {
  for (int c : contexts)
    if (c == context) return true;
  return false;
}

// "Fortify Mana 5 for 3 turns".
void SignedTimed(std::string& text, int64_t value, const char* noun, int64_t turns, bool percent) {
  // The sign goes into the word and the number is printed without it, so -5 reads "Drain Mana 5
  // for 3 turns". The casts make the arguments match %lld wherever int64_t is a different type
  // from long long.
  String::Format(text, percent ? "%s %s %lld%% for %lld %s" : "%s %s %lld for %lld %s", SignWord(value), noun,
                 static_cast<long long>(std::llabs(value)), static_cast<long long>(turns), TurnsText(turns));
}

const char* SkillName(const SGame& game, int skill) {
  // Row 0 is refused too, as skills count from 1.
  if (skill < 1 || skill > SSkills::kCount) FATAL_ERROR("Objects/SEnchantments", 220);
  const char* name = game.skills.rows[skill].name;
  // A missing name becomes an empty text, since the result goes straight to a %s.
  return name != nullptr ? name : "";
}

const char* AttributeName(const SGame& game, int attribute) {
  // Unlike a bad skill, a bad attribute is not fatal: callers take null as a reason to write
  // nothing. A row without a name ends the same way.
  if (attribute < 1 || attribute > SAttributes::kCount) return nullptr;
  return game.attributes.rows[attribute].name;
}

}  // namespace

// A macro, not a lambda, so that every format stays a literal the compiler checks.
#define f(...) String::Format(text, __VA_ARGS__)

// Works out the level-dependent numbers once, then the type picks the wording and the context
// picks the form. A pair without a branch leaves the text empty, and the list version below relies
// on that to skip the line.
void SEnchantment::Describe(const SGame& game, int context, int level, std::string& text) const {
  text.clear();
  const int64_t lvl = level;
  // Growth per level is stored in hundredths and truncated. Strength 5 with 20 per level gives 5 +
  // 600 / 100 = 11 at level 30, but still 5 at level 4. Only spells print these two values;
  // potions and items print the stored numbers.
  const int64_t lValue = strength + lvl * strengthPerLevel / 100;
  const int64_t lDuration = duration + lvl * durationPerLevel / 100;
  const int64_t s = strength;
  const int64_t d = duration;
  // Worked out for every type but used only where the strength is an encoded percentage.
  const int64_t decoded = Decoded(strength);
  const bool spell = context == kSpell;
  const bool potion = context == kPotion;
  const bool ingredient = context == kIngredient;
  const bool constant = IsConstant(context);
  // The general name of the type, used for ingredients, whose lines show no numbers.
  const char* ingredientText = game.enchantments.GetTypeName(type);
  using ll = long long;

  switch (type) {
    case 1:
      // SkillName is called only in the branches that print, so a bad key is fatal only in those
      // contexts.
      if (spell) {
        SignedTimed(text, lValue, SkillName(game, key), lDuration, false);
      } else if (context == kBook) {
        f("Study of %s %+lld", SkillName(game, key), ll(s));
      } else if (constant) {
        f("%+lld %s", ll(s), SkillName(game, key));
      }
      break;
    case 2: {
      const char* attribute = AttributeName(game, key);
      if (attribute == nullptr) break;
      if (spell)
        SignedTimed(text, lValue, attribute, lDuration, false);
      else if (potion)
        SignedTimed(text, s, attribute, d, false);
      else if (ingredient)
        f("%s %s", kFortifyWord, attribute);
      else if (constant)
        f("%+lld %s", ll(s), attribute);
      break;
    }
    case 3:
    case 6: {
      const char* whom = type == 3 ? "" : "the undead ";
      // An effect has one context, so at most one of these lines writes.
      if (spell) f("Heals %s%lld %s", whom, ll(lValue), Points(lValue));
      if (potion) f("Heals %s%lld %s", whom, ll(s), Points(s));
      if (ingredient) f("%s", ingredientText);
      break;
    }
    case 4:
    case 7:
      if (spell || potion) f("%s", type == 4 ? "Heals fully" : "Heals the undead fully");
      break;
    case 5:
    case 8:
    case 10:
    case 11: {
      // Some pairs fall through every branch and write nothing: Mana as a spell, and Armour as a
      // potion or an ingredient.
      const char* noun = type == 5 ? "Health" : type == 8 ? "Undead Health" : type == 10 ? "Mana" : "Armour";
      if (spell && type != 10)
        SignedTimed(text, lValue, noun, lDuration, false);
      else if (potion && type != 11)
        SignedTimed(text, s, noun, d, false);
      else if (ingredient && type != 11)
        f("%s", ingredientText);
      else if (constant)
        f("%+lld %s", ll(s), noun);
      break;
    }
    case 9:
      if (potion) f("Restores %lld mana", ll(s));
      if (ingredient) f("%s", ingredientText);
      break;
    case 12:
    case 13:
      if (spell || potion) f("%s", type == 12 ? "Cures poison" : "Cures paralysis");
      break;
    case 14: {
      const SDiseaseType* disease = game.diseaseTypes.Find(name);
      // The disease must be known to the game; otherwise the line stays empty.
      if ((spell || potion) && disease != nullptr)
        f("Cures %s", disease->displayName ? disease->displayName : "");
      break;
    }
    case 15:
    case 16:
    case 22: {
      const char* noun = type == 15 ? "Poison" : type == 16 ? "Paralysis" : "Magic";
      std::string resist = std::string("Resist ") + noun;
      // A spell prints its level-adjusted strength directly as the percentage, while potions and
      // items hold the encoded form. A potion of strength 150 therefore reads "Fortify Resist
      // Poison 50%", and a spell needs 50 for the same number.
      if (spell)
        SignedTimed(text, lValue, resist.c_str(), lDuration, true);
      else if (potion)
        SignedTimed(text, decoded, resist.c_str(), d, true);
      else if (ingredient)
        f("%s", ingredientText);
      else if (IsOneOf(context, {1, 2, 3, 4, 8, 9, 14}))
        f("%+lld%% %s resistance", ll(decoded), noun);
      break;
    }
    case 17: {
      // Lets armour (2) to disease (9) through. With spell, potion and ingredient handled first,
      // the last branch serves armour, weapons, accessories, abilities and diseases.
      if (context < 2 || context > 9) break;
      const SDiseaseType* disease = game.diseaseTypes.Find(name);
      if (disease == nullptr) break;
      const char* diseaseName = disease->displayName ? disease->displayName : "";
      const std::string resist = std::string("Resist ") + diseaseName;
      if (spell)
        SignedTimed(text, lValue, resist.c_str(), lDuration, true);
      else if (potion)
        SignedTimed(text, decoded, resist.c_str(), d, true);
      else if (ingredient)
        f("%s", resist.c_str());
      else
        f("%+lld%% %s resistance", ll(decoded), diseaseName);
      break;
    }
    case 18:
      if (context == kMonster) f("%+lld%% creature trait", ll(decoded));
      break;
    case 19:
      if (spell || potion) text = "Dispels magic";
      if (ingredient) f("%s", ingredientText);
      break;
    case 20: {
      // A negative strength adds to the load the player can carry.
      auto load = [&](int64_t value, int64_t turns) {
        // The word carries the sign, so a value of -10 reads "Increase load 10 points".
        f("%s load %lld %s for %lld %s", value < 0 ? "Increase" : "Decrease", ll(std::llabs(value)),
          Points(std::llabs(value)), ll(turns), TurnsText(turns));
      };
      if (context == kArmour || context == kAccessory)
        f("%+lld carrying capacity", ll(s));
      else if (spell)
        load(lValue, lDuration);
      else if (potion)
        load(s, d);
      else if (ingredient)
        f("%s", ingredientText);
      break;
    }
    case 21:
      if (spell) text = "Removes curses";
      break;
    case 23:
    case 24: {
      // Stays null when the look is unknown or the key is past the categories, and then nothing is
      // written. A known look without a name gives an empty text instead, so its line still
      // appears.
      const char* kind = nullptr;
      if (type == 23) {
        const SMonsterAppearance* look = game.monsterTypes.FindAppearance(name);
        if (look != nullptr) kind = look->name.name != nullptr ? look->name.name : "";
      } else if (key < SMonsterTypes::kCategories) {
        kind = game.monsterTypes.GetCategoryName(static_cast<int>(key), true);
      }
      if (kind == nullptr) break;
      if (context == kWeapon || context == kThrown) {
        // A strength of 20 reads "+20 damage against", one of 150 "+50% damage against".
        if (IsAbsolute(strength))
          f("%+lld damage against %s", ll(s), kind);
        else
          f("%+lld%% damage against %s", ll(decoded), kind);
      } else if (spell) {
        f("Harms %s by %lld", kind, ll(lValue));
      }
      break;
    }
    case 25:
      if (context == kWeapon || context == kThrown) {
        if (IsAbsolute(strength))
          f("%+lld damage", ll(s));
        else
          f("%+lld%% damage", ll(decoded));
      } else if (spell) {
        f("Wounds %lld %s", ll(lValue), Points(lValue));
      } else if (context == kDisease) {
        // The sign is printed here, so a strength of -2 reads "-2 health each turn".
        f("%+lld health each turn", ll(s));
      }
      break;
    case 26:
      // The numbers are monster, weapon, staff and thrown weapon. Their line names only the
      // effect, while spells and potions also give the amount.
      if (IsOneOf(context, {1, 3, 14, 15})) f("Poisons enemies");
      if (spell) f("Poison damage %lld", ll(lValue));
      if (potion) f("Poison damage %lld", ll(s));
      if (ingredient) f("%s", ingredientText);
      break;
    case 27:
    case 28: {
      if (IsOneOf(context, {1, 3, 14, 15})) f("%s", type == 27 ? "Curses enemies" : "Paralyses enemies");
      // Only the duration matters for the spell form; the strength is not shown.
      if (spell)
        f(type == 27 ? "Curses for %lld %s" : "Paralyses for %lld %s", ll(lDuration), TurnsText(lDuration));
      break;
    }
    case 29:
    case 30:
      if (IsOneOf(context, {1, 3, 14})) f("%s", type == 29 ? "Drains life" : "Drains mana");
      if (spell) f(type == 29 ? "Drains %lld life" : "Drains %lld mana", ll(lValue));
      break;
    case 31: {
      const SSpell* named = game.spells.Find(name);
      if (named == nullptr) break;
      const char* spellName = named->displayName != nullptr ? named->displayName : "";
      // For this type the per-level field is the level at which the spell is cast, not a growth of
      // the strength.
      const int64_t castLevel = strengthPerLevel;
      switch (context) {
        case kMonster:
          f("Knows %s", spellName);
          break;
        case kAbility:
          f("Spell \"%s\"", spellName);
          break;
        case kWand: {
          // The strength is the wand's capacity and the level its present charges. With a capacity
          // of 10, level 3 gives "3 of 10 charges", and level 65535 gives "10 charges" because n
          // is then taken from the capacity. A count at or above the capacity also uses the short
          // form.
          const int64_t m = s;
          const int64_t n = level == kFullCharges ? m : lvl;
          const bool full = level == kFullCharges || lvl >= m;
          // The casting level is shown only for spells whose effect depends on it.
          if (named->ScalesWithLevel()) {
            if (full)
              f("%s (level %lld), %lld %s", spellName, ll(castLevel), ll(n), Charges(m));
            else
              f("%s (level %lld), %lld of %lld %s", spellName, ll(castLevel), ll(n), ll(m), Charges(n));
          } else if (!full) {
            f("Casts %s, %lld of %lld %s", spellName, ll(n), ll(m), Charges(n));
          } else {
            f("Casts %s, %lld %s", spellName, ll(n), Charges(m));
          }
          break;
        }
        case kScroll:
          if (named->ScalesWithLevel())
            f("%s (level %lld)", spellName, ll(castLevel));
          else
            f("Spell \"%s\"", spellName);
          break;
        case kSpellBook:
          f("Teaches \"%s\"", spellName);
          break;
        // In other contexts the text stays empty.
        default:
          break;
      }
      break;
    }
    case 32: {
      const SDiseaseType* disease = game.diseaseTypes.Find(name);
      if (disease == nullptr) break;
      const char* diseaseName = disease->displayName ? disease->displayName : "";
      // A monster's strength encodes the chance, so 130 reads "30% chance"; the other contexts
      // name the disease without a number.
      if (context == kMonster)
        f("Infects with %s (%lld%% chance)", diseaseName, ll(decoded));
      else if (IsOneOf(context, {3, 5, 14, 15}))
        f("Transmits %s", diseaseName);
      break;
    }
    case 33:
      // Weapons pass this test but match no branch below, so they write nothing.
      if (context < 1 || context > 9) break;
      if (context == kMonster)
        f("Resists diseases %lld%%", ll(decoded));
      else if (spell)
        SignedTimed(text, lValue, "Resist Diseases", lDuration, true);
      else if (potion)
        SignedTimed(text, decoded, "Resist Diseases", d, true);
      else if (ingredient)
        f("%s", ingredientText);
      else if (IsOneOf(context, {2, 4, 8, 9}))
        f("%+lld%% disease resistance", ll(decoded));
      break;
    case 34:
    case 35: {
      const SSpell* named = game.spells.Find(name);
      // The line is about a particular spell, so without a known one there is nothing to say.
      if (named == nullptr) break;
      const char* spellName = named->displayName != nullptr ? named->displayName : "";
      if (type == 34 && context == kMonster)
        f("Resists %s %lld%%", spellName, ll(decoded));
      else if (type == 34 && IsOneOf(context, {4, 8, 9, 14}))
        f("%+lld%% resistance to %s", ll(decoded), spellName);
      else if (type == 35 && IsOneOf(context, {1, 4, 8, 9, 14}))
        f("Strengthens %s by %lld%%", spellName, ll(decoded));
      break;
    }
    case 36:
    case 38: {
      const char* noun = type == 36 ? "Magic" : "Melee Damage";
      // The first branch serves monsters, accessories, abilities, diseases and staves. A spell
      // writes a line only for type 38; type 36 as a spell stays empty.
      if (IsOneOf(context, {1, 4, 8, 9, 14}))
        f(type == 36 ? "%+lld%% magic power" : "%+lld%% melee damage", ll(decoded));
      else if (spell && type == 38)
        SignedTimed(text, lValue, noun, lDuration, true);
      else if (potion)
        SignedTimed(text, decoded, noun, d, true);
      else if (ingredient)
        f("%s", type == 36 ? ingredientText : kUnknownEffect);
      break;
    }
    case 39:
      if (spell) f("Spell shield for %lld %s", ll(lDuration), TurnsText(lDuration));
      break;
    case 40:
      if (spell) f("Crushing blow %lld", ll(lValue));
      break;
    case 41:
      if (spell) f("Calms %lld%%", ll(lValue));
      break;
    case 43:
      if (spell) text = "Reveals creatures";
      break;
    case 44:
    case 45:
      if (spell)
        f(type == 44 ? "Disarms traps of %lld %s" : "Unlocks locks of %lld %s", ll(lValue), Points(lValue));
      break;
    case 46:
    case 47:
    case 48:
      if (spell)
        f("%s", type == 46 ? "Marks this place" : type == 47 ? "Returns to the mark" : "Opens a town portal");
      break;
    case 49:
      // The amount comes from the level alone, three for each: level 20 gives 60, whatever the
      // strength.
      if (spell) f("Recharges %lld", ll(3 * lvl));
      break;
    case 50:
    case 51:
      if (spell) f("Enchants %lld", ll(3 * lvl));
      break;
    case 52:
      if (spell) text = "Creates food";
      break;
    case 53:
      // The chance is the strength as it stands, so 30 means 30 per cent, unlike the encoded
      // chance of type 32.
      if (context == kMonster) f("Drains experience (%lld%% chance)", ll(s));
      if (spell) text = "Drains experience";
      break;
    case 55:
      if (potion) text = "Restores all mana";
      break;
    case 56: {
      const char* attribute = AttributeName(game, key);
      // Only potions describe this effect, and it shows no duration.
      if (potion && attribute != nullptr) f("Permanently %+lld %s", ll(s), attribute);
      break;
    }
    case 57:
      // The strength is encoded, so 140 reads 40%.
      if (potion) f("Alcohol %lld%%", ll(decoded));
      if (ingredient) f("%s", ingredientText);
      break;
    case 58:
      // The numbers are armour, weapon, accessory, staff and bow.
      if (IsOneOf(context, {2, 3, 4, 14, 16})) f("%+lld workmanship", ll(s));
      break;
    default:  // 37, 42, 54 and numbers outside the types
      break;
  }
}

#undef f

// Adds to the text without clearing it, one line for each effect that has something to say. One
// buffer serves all the lines, since the single-effect version clears it on each call.
void SEnchantmentList::Describe(const SGame& game, int context, int level, std::string& text) const {
  const bool ingredient = context == SEnchantment::kIngredient;
  // The skill is read only for ingredients; for other owners it stays 0 and hides nothing.
  const int32_t alchemy = ingredient ? game.player.GetSkillValue(16) : 0;
  std::string line;
  bool first = true;
  for (int i = 0; i < entries.Size(); ++i) {
    // Counts effects, not written lines, so an empty line among the first three does not bring in
    // a fourth effect.
    if (ingredient && i >= 3) break;
    // The first effect is always open, the second needs a skill of 30 and the third 60. At 45 the
    // first two are shown and the third reads "Unknown effect".
    const bool hidden = ingredient && ((i == 1 && alchemy < 30) || (i == 2 && alchemy < 60));
    if (hidden)
      line = kUnknownEffect;
    else
      entries[i]->Describe(game, context, level, line);
    // Skipped before the separator is added, so silent effects leave no blank lines.
    if (line.empty()) continue;
    // The flag covers only the lines of this call: text that was already there gets no separator
    // before the first new line.
    if (!first) text += '\r';
    text += line;
    first = false;
  }
}
