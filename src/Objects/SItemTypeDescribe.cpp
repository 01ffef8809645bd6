// The names and description texts of items.
#include <algorithm>
#include <string>

#include "Core/String.h"
#include "Game/SGame.h"
#include "Objects/SItemType.h"

namespace {

// These four classes fill the gaps in the numbers listed in SItemType, so any renumbering there
// has to be matched here.
constexpr uint8_t kItemTypeDescribeClassGold = 10;
constexpr uint8_t kClassMiscellaneous = 13;
constexpr uint8_t kItemTypeDescribeClassFood = 14;
constexpr uint8_t kItemTypeDescribeClassGem = 15;
constexpr uint8_t kItemTypeDescribeBookSubclass = 1;
constexpr uint8_t kShortSwordSubclass = 1;
constexpr char kItemTypeDescribeGoldGlyph = 9;

// A record without a text holds a null pointer, which neither %s nor assignment to a std::string
// accepts.
const char* Text(const char* text) {
  return text != nullptr ? text : "";
}

// The spell an entry's own first effect names: the spell, or null with `missing` set when the world
// lacks it; null with `missing` clear when the entry carries no effects.
const SSpell* WrittenSpell(const SGame* game, const SItemEntry* entry, bool& missing) {
  // Cleared first, so a null result can be told apart: an entry without effects leaves it false,
  // while an effect that names no known spell sets it. An entry with effects but no game also
  // counts as missing.
  missing = false;
  if (entry == nullptr || entry->effects == nullptr || entry->effects->Empty()) return nullptr;
  const SSpell* spell = game != nullptr ? game->spells.Find(entry->effects->First()->name) : nullptr;
  missing = spell == nullptr;
  return spell;
}

bool HasAddedEffects(const SItemEntry* entry) {
  return entry != nullptr && entry->effects != nullptr && !entry->effects->Empty();
}

}  // namespace

// A case that builds a special form returns at once; a case that breaks out ends at the last line,
// which gives the bare name. The '\r' separates the kind word from the name. `oneLine` matters
// just for scrolls and wands, blank and empty ones included; books, spell books and potions keep
// both lines.
void SItemType::GetDisplayName(const SItemEntry* entry, std::string& text, bool oneLine) const {
  const char* n = Text(displayName);
  text.clear();
  switch (itemClass) {
    case kClassBook:
      if (subclass == kItemTypeDescribeBookSubclass) {
        String::Format(text, "Book\r%s", n);
        return;
      }
      break;
    case kClassPotion:
      String::Format(text, "%sPotion\r%s", (flags & kFlagCrafted) != 0 ? "Crafted " : "", n);
      return;
    case kItemTypeDescribeClassGem:
      String::Format(text, "Gem %s", n);
      return;
    case kClassMagicItem: {
      bool missing = false;
      switch (subclass) {
        case kMagicScroll:
          String::Format(text, oneLine ? "%s" : "Scroll\r%s", n);
          return;
        case kMagicSpellBook:
          String::Format(text, "Spell Book\r\"%s\"", n);
          return;
        case kMagicBlankScroll:
        case kMagicEmptyWand: {
          const bool scroll = subclass == kMagicBlankScroll;
          // A blank scroll or empty wand takes its name from the spell written on the entry. With
          // no effects it keeps the type's own name, and with a spell the world lacks it gets a
          // fixed text.
          const SSpell* spell = WrittenSpell(game, entry, missing);
          if (missing) {
            if (scroll)
              text = oneLine ? "Unknown scroll" : "Scroll\rof an unknown spell";
            else
              text = oneLine ? "Unknown wand" : "Wand of an unknown spell";
            return;
          }
          if (spell != nullptr) n = Text(spell->displayName);
          if (spell == nullptr)
            text = n;
          else if (scroll)
            String::Format(text, oneLine ? "%s" : "Scroll\r%s", n);
          else
            String::Format(text, oneLine ? "%s" : "Wand %s", n);
          return;
        }
        case kMagicWand:
          String::Format(text, oneLine ? "%s" : "Wand %s", n);
          return;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  text = n;
}

// Appends without a line break of its own, so the caller places it. The bounds belong to the
// higher grade: 99 is light, 100 is moderate and 500 is superior.
void SItemType::DescribeEnchantability(std::string& text) const {
  const uint16_t e = enchantCapacity;
  if (e == 0) {
    text += "Cannot be enchanted";
    return;
  }
  const char* grade = e < 100   ? "light"
                      : e < 200 ? "moderate"
                      : e < 300 ? "medium"
                      : e < 500 ? "strong"
                                : "superior";
  String::AppendFormat(text, "Enchantability: %s", grade);
}

void SItemType::Describe(const SItemEntry* entry, std::string& text, bool showNumbers, int32_t shownPrice,
                         bool showPrice) const {
  text.clear();
  // The meaning of the value depends on the class: a count for ammunition, a condition for other
  // weapons and armour. Without an entry it is 0, so the figures below are those at condition 0.
  const int c = entry != nullptr ? entry->value : 0;
  // The break goes before a line and not after it, so the text neither starts nor ends with one.
  // Adding an extra '\r' before a call therefore leaves a blank line between sections.
  auto line = [&text](const char* format, auto... args) {
    if (!text.empty()) text += '\r';
    String::AppendFormat(text, format, args...);
  };
  // Appends the words unformatted, so a percent sign in an effect's text is not taken for a
  // format.
  auto plain = [&text](const char* words) {
    if (!text.empty()) text += '\r';
    text += words;
  };
  const bool weapon = itemClass == kClassWeapon;
  const bool ammunition = weapon && IsAmmunition();
  const bool armour = itemClass == kClassHeavyArmour || itemClass == kClassLightArmour;
  const bool wearable = itemClass >= kClassWeapon && itemClass <= kClassAccessory;

  // What it is.
  if (weapon)
    plain((flags & kFlagLightWeapon) != 0 ? "Light weapon" : "Heavy weapon");
  else if (itemClass == kClassHeavyArmour)
    plain("Heavy armour");
  else if (itemClass == kClassLightArmour)
    plain("Light armour");
  else if (itemClass == kClassIngredient)
    plain("Alchemy ingredient");
  else if (itemClass == kClassMiscellaneous)
    plain("Miscellaneous");
  else if (itemClass == kItemTypeDescribeClassFood)
    plain("Food");

  // How it fights.
  if (ammunition) {
    // The value is a count here, so the damage is printed as the type states it and not graded by
    // condition.
    line("%d %s", c, c == 1 ? "charge" : "charges");
    line("Damage %d-%d", int(damageMin), int(damageMax));
  } else if (weapon) {
    line("Damage %d-%d", GetDamageMin(c), GetDamageMax(c));
  } else if (armour) {
    line("Armour %d", GetArmourValue(c));
  }

  if (itemClass != kItemTypeDescribeClassGold) {
    // Hundredths are cut to one decimal, not rounded: 257 prints as 2.5.
    line("Weight %d.%d", weight / 100, (weight % 100) / 10);
    if (weapon && subclass == kShortSwordSubclass) plain("Can be held in the off hand");
  }
  if (wearable && alignment == 1) plain("Only for the good");
  if (wearable && alignment == 2) plain("Only for the evil");

  if ((weapon && !ammunition) || (itemClass >= kClassHeavyArmour && itemClass <= kClassAccessory)) {
    // Steps of ten make the bounds fall between whole values: workmanship 2 gives 20, crude; 3 to
    // 5 are fair; 6 to 8 are fine; 9 gives 90, masterly. The grade is that of the present
    // condition.
    const int32_t w = 10 * GetWorkmanship(c);
    const char* grade = w <= 28 ? "crude" : w <= 58 ? "fair" : w < 89 ? "fine" : "masterly";
    if (showNumbers)
      line("Workmanship: %s (%d)", grade, w);
    else
      line("Workmanship: %s", grade);
  }

  if ((weapon && !ammunition) || armour || itemClass == kClassAlchemyEquipment ||
      itemClass == kClassRepairTool || (itemClass == kClassKey && subclass == kKeyLockpick)) {
    if (showNumbers) {
      line("Condition %d/%d", c, int(maxCondition));
    } else {
      // A maximum of 0 counts as full condition.
      const int64_t p = maxCondition == 0 ? 100 : int64_t(c) * 100 / maxCondition;
      // The division rounds down, so with a maximum of 1000 a condition of 99 gives 9, broken, 100
      // gives 10, damaged, and 999 gives 99, still good. Only a full condition reads as perfect.
      const char* grade = p <= 9     ? "broken"
                          : p < 30   ? "damaged"
                          : p < 70   ? "average"
                          : p >= 100 ? "perfect"
                                     : "good";
      line("Condition: %s", grade);
    }
  }

  if (showPrice) line("Price %d%c", shownPrice, kItemTypeDescribeGoldGlyph);
  if (itemClass == kClassIngredient) plain("Effects:");

  // The entry's own effects replace the type's defaults and are not merged with them. An empty
  // list counts as none and falls back to the defaults.
  const SEnchantmentList* list = HasAddedEffects(entry)                      ? entry->effects.get()
                                 : (effects != nullptr && !effects->Empty()) ? effects.get()
                                                                             : nullptr;
  if (list != nullptr && game != nullptr) {
    // Together with the break that `plain` adds, this leaves a blank line above the effects.
    text += '\r';
    std::string lines;
    list->Describe(*game, GetEnchantKind(), c, lines);
    plain(lines.c_str());
  } else if (wearable || (itemClass == kClassMagicItem &&
                          (subclass == kMagicBlankScroll || subclass == kMagicEmptyWand))) {
    text += '\r';
    std::string enchantability;
    DescribeEnchantability(enchantability);
    plain(enchantability.c_str());
  }

  // What follows depends on the player's state, so a type without a game ends here.
  if (game == nullptr) return;
  const SPlayer& player = game->player;
  if (itemClass == kClassMagicItem) {
    const bool written = HasAddedEffects(entry);
    // The spell comes from the type's default effects, not from the entry, so this works without
    // an entry too.
    if (subclass == kMagicSpellBook && effects != nullptr && !effects->Empty()) {
      const SSpell* spell = game->spells.Find(effects->First()->name);
      if (spell != nullptr) {
        text += '\r';
        // Tested first, so the player's inability to learn the spell is reported even when the
        // spell is known.
        if (!player.CanLearnSpellRecord(*spell))
          plain("You cannot learn this spell");
        else if (player.KnowsSpell(spell->name.name))
          plain("You know this spell already");
        else
          plain("You do not know this spell yet");
      }
    }
    // A ready-made scroll is always checked, a blank one just when a spell is written on it. Wands
    // follow the same pattern below but are checked by their charges.
    if (entry != nullptr && (subclass == kMagicScroll || (subclass == kMagicBlankScroll && written)) &&
        !player.CanUseItem(*entry))
      plain("You cannot read this scroll");
    if (entry != nullptr && (subclass == kMagicWand || (subclass == kMagicEmptyWand && written)) &&
        !player.CanUseItemCharges(*entry))
      plain("You cannot use this wand");
  }

  if (itemClass == kClassBook && subclass == kItemTypeDescribeBookSubclass) {
    text += '\r';
    // The key of the first effect is the skill the book teaches; 0 means it teaches none, and such
    // a book is never reported as having nothing more to teach.
    const int skill = effects != nullptr && !effects->Empty() ? effects->First()->key : 0;
    if (name.name != nullptr &&
        std::find(player.readItems.begin(), player.readItems.end(), name.name) != player.readItems.end())
      plain("You have read this book");
    else if (skill == 0 || player.CanRaiseSkill(skill))
      plain("You have not read this book yet");
    else
      plain("This book cannot teach you more");
  }
}
