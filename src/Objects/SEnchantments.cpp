/*
 * Builds the fixed tables that say which effect types a context allows, in which mode, and what
 * each type is called. Init has to run before the getters are of use: until then the rows hold
 * zeros and the names are null. Types and modes lie in parallel arrays, so one place in a row
 * describes one pair. The getters return pointers into these tables, or a shared empty row for a
 * context out of range.
 */
#include "Objects/SEnchantments.h"

#include <initializer_list>

namespace {

// The position is the type number, so the order must not change: 25 gives "Damage" and 58 the last
// name. Entry 0 is a filler, as types start at 1.
constexpr const char* kTypeNames[SEnchantment::kTypeCount + 1] = {
    "",
    "Fortify Skill",
    "Fortify Attribute",
    "Heal",
    "Heal Fully",
    "Fortify Health",
    "Heal Undead",
    "Heal Undead Fully",
    "Fortify Undead Health",
    "Restore Mana",
    "Fortify Mana",
    "Fortify Armour",
    "Cure Poison",
    "Cure Paralysis",
    "Cure Disease",
    "Resist Poison",
    "Resist Paralysis",
    "Resist Disease",
    "Creature Trait",
    "Dispel Magic",
    "Feather",
    "Remove Curse",
    "Resist Magic",
    "Bane of Kind",
    "Bane of Category",
    "Damage",
    "Poison",
    "Curse",
    "Paralyse",
    "Drain Life",
    "Drain Mana",
    "Spell",
    "Transmit Disease",
    "Resist Diseases",
    "Resist Spell",
    "Strengthen Spell",
    "Fortify Magic",
    "Unused",
    "Fortify Melee Damage",
    "Spell Shield",
    "Crushing Blow",
    "Calm",
    "Unused",
    "Reveal Creature",
    "Disarm Trap",
    "Unlock",
    "Mark",
    "Recall",
    "Town Portal",
    "Recharge",
    "Enchant",
    "Enchant",
    "Create Food",
    "Drain Experience",
    "Unused",
    "Restore All Mana",
    "Raise Attribute",
    "Alcohol",
    "Improve Workmanship",
};

// A run of types that share a mode in a context's row.
struct Run {
  // This only refers to an array that lives until the statement calling FillRow ends, so a Run
  // must not be kept beyond it.
  std::initializer_list<uint8_t> types;
  uint8_t mode;
};

// The place counts on across runs. Row 9 puts fifteen types with mode 3 at places 0 to 14, then
// type 25 with mode 4 at place 15; place 16 stays 0 and ends the row. A row may hold at most 49
// types to keep that ending 0, and row 5, the longest, has 43. The rest of a row is not cleared
// here but relies on the arrays starting as zeros.
void FillRow(SEnchantments& table, int context, std::initializer_list<Run> runs) {
  int place = 0;
  for (const Run& run : runs) {
    for (uint8_t type : run.types) {
      table.allowedTypes[context][place] = type;
      table.allowedModes[context][place] = run.mode;
      ++place;
    }
  }
}

// It has the full row length and static lifetime, so it can stand in for a types row or a modes
// row.
constexpr uint8_t kEmptyRow[SEnchantments::kRowLength] = {};

}  // namespace

void SEnchantments::Init(SGame* owner) {
  SetGame(owner);
  for (int type = 0; type <= SEnchantment::kTypeCount; ++type) typeNames[type] = kTypeNames[type];
  // A mode may head several runs, which preserves the order of the types: here 31 with mode 2 sits
  // between 30 and 32, both with mode 1.
  FillRow(
      *this, 1,
      {{{15, 16, 33, 18, 22}, 3}, {{26, 27, 28, 29, 30}, 1}, {{31}, 2}, {{32}, 1}, {{36, 38}, 3}, {{53}, 1}});
  FillRow(*this, 2, {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 58}, 3}});
  FillRow(*this, 3, {{{1, 2, 5, 8, 10, 11}, 3}, {{23, 24, 25, 26, 27, 29, 30, 32}, 1}, {{58}, 3}});
  FillRow(*this, 4, {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 36, 58}, 3}});
  FillRow(*this, 5,
          {{{1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25,
             26, 27, 28, 29, 30, 32, 33, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 52, 53},
            4}});
  FillRow(
      *this, 6,
      {{{2, 3, 4, 5, 6, 7, 8, 9, 55, 10, 12, 13, 14, 15, 16, 17, 19, 20, 22, 26, 33, 36, 38, 56, 57}, 4}});
  FillRow(*this, 7, {{{2, 3, 6, 9, 10, 15, 16, 17, 19, 20, 22, 26, 33, 36, 38, 57}, 4}});
  FillRow(*this, 8, {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 22}, 3}, {{31}, 2}, {{33, 34, 35, 36, 38}, 3}});
  FillRow(*this, 9, {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 22, 33, 34, 35, 36, 38}, 3}, {{25}, 4}});
  FillRow(*this, 10, {{{31}, 2}});
  FillRow(*this, 11, {{{31}, 2}});
  FillRow(*this, 12, {{{31}, 2}});
  FillRow(*this, 13, {{{1}, 3}});
  FillRow(*this, 14, {{{1, 2, 5, 8, 10, 11, 15, 16, 22}, 3}, {{26, 27, 29, 30, 32}, 1}, {{36, 38, 58}, 3}});
  FillRow(*this, 15, {{{23, 24, 25, 26, 27, 28, 32}, 1}});
  FillRow(*this, 16, {{{1, 2, 5, 8, 10, 11, 58}, 3}});
}

const char* SEnchantments::GetTypeName(int type) const {
  // The null test covers a call made before Init.
  if (type < 1 || type > SEnchantment::kTypeCount || typeNames[type] == nullptr) return "";
  return typeNames[type];
}

const uint8_t* SEnchantments::GetAllowedTypes(int context) const {
  return context >= 0 && context < SEnchantment::kContextCount ? allowedTypes[context] : kEmptyRow;
}

const uint8_t* SEnchantments::GetAllowedModes(int context) const {
  return context >= 0 && context < SEnchantment::kContextCount ? allowedModes[context] : kEmptyRow;
}
