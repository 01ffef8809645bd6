/*
 * Fills the attribute rows with built-in texts, finds them by number or text, and lets a world
 * chunk replace the texts. Init has to run before the lookups can find the built-in names.
 */
#include "Objects/SAttributes.h"

#include "Core/String.h"

const char* const SAttributes::attributeDescriptions[kCount + 1] = {
    "",
    "Strength adds to the damage of melee blows and to the load you can carry.",
    "Dexterity steadies your melee blows, your aim and your armour, and adds to the load you can carry.",
    "Endurance adds to your health, your resistances and the load you can carry.",
    "Intelligence adds to your mana and your magic, helps you resist paralysis and quickens your step.",
    "Personality lowers the prices you pay, helps against paralysis and shapes how others regard you.",
};

void SAttributes::Init(SGame* owner) {
  SetGame(owner);
  rows[1].Set("base_strength", "Strength", "Str");
  rows[2].Set("base_dexterity", "Dexterity", "Dex");
  rows[3].Set("base_endurance", "Endurance", "End");
  rows[4].Set("base_intelligence", "Intelligence", "int");
  rows[5].Set("base_personality", "Personality", "Per");
  // This comes last because the rows may point into these records until the calls above have
  // replaced their texts.
  keptRecords.DeleteNamedItems();
}

// Numbers index the array directly, and the unused row 0 is refused like any number out of range.
SAttribute* SAttributes::GetAttribute(int number) {
  return number >= 1 && number <= kCount ? &rows[number] : nullptr;
}

const char* SAttributes::GetName(int number) {
  SAttribute* row = GetAttribute(number);
  return row ? row->name : nullptr;
}

int SAttributes::FindByName(const char* text) const {
  // All three texts of a row are tried before the next row, so an abbreviation in row 1 wins over
  // a key in row 2.
  for (int number = 1; number <= kCount; ++number) {
    const SAttribute& row = rows[number];
    if (row.key.Equals(text)) return number;
    if (text != nullptr && row.name != nullptr && String::StrCmpNoCase(row.name, text) == 0) return number;
    if (text != nullptr && row.abbreviation != nullptr && String::StrCmpNoCase(row.abbreviation, text) == 0)
      return number;
  }
  return 0;
}

void SAttributes::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  LoadChunk(*this, database, cursor, archive, version);
}

bool SAttributes::SerializeChunk(SArchive& archive, int version) {
  // A tag and three NULs per row at the least.
  return SerializeRows(archive, version, kChunkTag, &rows[1], kCount, 4);
}
