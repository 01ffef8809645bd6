/*
 * Keeps the twenty skills and the training costs, filled from compiled-in tables and open to
 * changes by a world chunk. Skills are numbered from 1, so rows and skillDescriptions are indexed
 * by the number itself, while kSkills starts at 0. Init also takes the owning game; Reset only
 * brings back the compiled rows and frees the kept world records. GetSkill and the name getters
 * are fatal on a number outside 1 to 20, whereas FindByName answers 0 for no match.
 */
#include "Objects/SSkills.h"

#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"

namespace {

struct CompiledSkill {
  const char* key;
  const char* name;
  const char* listName;
  const char* shortName;
  uint8_t attribute;
  uint8_t grade;
};

// The place in the table plus one is the skill number: base_block is 1 and base_stealth is 20.
// Moving an entry renumbers the skill and parts it from its text in skillDescriptions. The two
// numbers at the end are the attribute and the grade.
constexpr CompiledSkill kSkills[SSkills::kCount] = {
    {"base_block", "Block", "Block", "Block", 2, 9},
    {"base_lightweapon", "Light Weapons", "Light Weapons", "Light Weap", 2, 8},
    {"base_heavyweapon", "Heavy Weapons", "Heavy Weapons", "Heavy Weap", 1, 9},
    {"base_dualwield", "Dual Wielding", "Dual Wielding", "Dual Wield", 2, 10},
    {"base_lightarmor", "Light Armour", "Light Armour", "Light Arm.", 2, 9},
    {"base_heavyarmor", "Heavy Armour", "Heavy Armour", "Heavy Arm.", 3, 9},
    {"base_accuracy", "Accuracy", "Accuracy", "Accuracy", 2, 10},
    {"base_healmagic", "Healing Magic", "Healing Magic", "Heal Magic", 4, 11},
    {"base_protectionmagic", "Protection Magic", "Protection Magic", "Prot. Magic", 4, 11},
    {"base_attackmagic", "Attack Magic", "Attack Magic", "Attack M", 4, 11},
    {"base_mindmagic", "Mind Magic", "Mind Magic", "Mind Magic", 5, 11},
    {"base_undeadmagic", "Undead Magic", "Undead Magic", "Undead M", 4, 11},
    {"base_environmagic", "Environment Magic", "Environ. Magic", "Env. Magic", 4, 11},
    {"base_repair", "Repair", "Repair", "Repair", 2, 9},
    {"base_mercantile", "Mercantile", "Mercantile", "Mercantile", 5, 9},
    {"base_alchemy", "Alchemy", "Alchemy", "Alchemy", 4, 10},
    {"base_persuade", "Persuasion", "Persuasion", "Persuade", 5, 10},
    {"base_lockpick", "Lockpicking", "Lockpicking", "Lockpick", 2, 9},
    {"base_disarm", "Disarm Traps", "Disarm Traps", "Disarm", 4, 9},
    {"base_stealth", "Stealth", "Stealth", "Stealth", 2, 9},
};

// These are the starting values; FillCompiledRows copies them into trainingCosts, so Reset undoes
// any change made there.
constexpr int32_t kTrainingCosts[SSkills::kCostPoints] = {50,  100,  200,  300,  450, 600,
                                                          800, 1100, 1500, 2000, 3000};

}  // namespace

// Entry 0 is a filler that lets the skill number index the array directly. The texts name the
// governing attribute in words, matching the numbers in kSkills: 1 Strength, 2 Dexterity, 3
// Endurance, 4 Intelligence, 5 Personality. A new attribute there needs a new wording here.
const char* const SSkills::skillDescriptions[kCount + 1] = {
    "",
    "Catching blows on a shield before they land. Governed by Dexterity.",
    "Fighting with daggers, short swords and other light weapons. Governed by Dexterity.",
    "Fighting with axes, maces and great swords. Governed by Strength.",
    "Fighting with a weapon in each hand. Governed by Dexterity.",
    "Moving and defending well in leather and other light armour. Governed by Dexterity.",
    "Bearing plate and mail without losing breath. Governed by Endurance.",
    "Striking true with bows, crossbows and thrown weapons. Governed by Dexterity.",
    "Spells that mend wounds and cure ills. The undead cannot learn them. Governed by Intelligence.",
    "Spells that ward off blows and the elements. Governed by Intelligence.",
    "Spells of fire, frost and lightning hurled at foes. Governed by Intelligence.",
    "Spells that charm, confuse and frighten. Governed by Personality.",
    "Spells of darkness and decay. Only the undead can learn them. Governed by Intelligence.",
    "Spells that bend light, weather and the ground. Governed by Intelligence.",
    "Mending worn weapons and armour. Governed by Dexterity.",
    "Striking good bargains with merchants. Governed by Personality.",
    "Brewing potions from herbs and minerals. Governed by Intelligence.",
    "Talking people round to your view. Governed by Personality.",
    "Opening locks without their keys. Governed by Dexterity.",
    "Finding and disarming traps. Governed by Intelligence.",
    "Moving unseen and unheard. Governed by Dexterity.",
};

void SSkills::Init(SGame* owner) {
  SetGame(owner);
  FillCompiledRows();
}

// Unlike Init this leaves the owning game as it is.
void SSkills::Reset() {
  FillCompiledRows();
}

void SSkills::FillCompiledRows() {
  for (int number = 1; number <= kCount; ++number) {
    // Number 1 takes entry 0 and number 20 takes entry 19; row 0 is never filled.
    const CompiledSkill& skill = kSkills[number - 1];
    SSkill& row = rows[number];
    row.key.SetName(skill.key);
    row.name = skill.name;
    row.listName = skill.listName;
    row.shortName = skill.shortName;
    // The compiled table has no description, and one left from a world would point into a record
    // that is freed below.
    row.description = nullptr;
    row.attribute = skill.attribute;
    row.grade = skill.grade;
  }
  for (int i = 0; i < kCostPoints; ++i) trainingCosts[i] = kTrainingCosts[i];
  // This must come last: the rows' texts may point into these records until the loop above has
  // turned them to compiled strings.
  keptRecords.DeleteNamedItems();
}

// Number 0, the answer of FindByName for no match, is fatal here, so callers must test for it
// first.
SSkill* SSkills::GetSkill(int number) {
  if (number < 1 || number > kCount) FATAL_ERROR("Objects/SSkills", 151);
  return &rows[number];
}

const char* SSkills::GetName(int number) {
  if (number < 1 || number > kCount) FATAL_ERROR("Objects/SSkills", 189);
  return rows[number].name;
}

const char* SSkills::GetShortName(int number) {
  if (number < 1 || number > kCount) FATAL_ERROR("Objects/SSkills", 206);
  // A row without a short name shows its full name instead.
  return rows[number].shortName != nullptr ? rows[number].shortName : rows[number].name;
}

// Each row is tried by key and then by display name before the next row, so the lowest number wins
// even if a later row's key matches. With the compiled rows "light weapons" gives 2, as the
// display name is compared without regard to case. A null text is never compared with a display
// name.
int SSkills::FindByName(const char* text) const {
  for (int number = 1; number <= kCount; ++number) {
    const SSkill& row = rows[number];
    if (row.key.Equals(text)) return number;
    if (text != nullptr && row.name != nullptr && String::StrCmpNoCase(row.name, text) == 0) return number;
  }
  // No skill has the number 0, so it can stand for no match.
  return 0;
}

void SSkills::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  LoadChunk(*this, database, cursor, archive, version);
}

// The rows are passed from skill 1 on, so the first row of the chunk is skill 1 and row 0 is never
// stored. The minimum of 4 bytes fits the oldest form, which has neither the later texts nor the
// grade; newer versions only take more.
bool SSkills::SerializeChunk(SArchive& archive, int version) {
  // A tag, two NULs and the attribute byte per row at the least.
  return SerializeRows(archive, version, kChunkTag, &rows[1], kCount, 4);
}
