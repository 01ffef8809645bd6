#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SSpell.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The world's spells and the spell book's categories with the skill that governs each.
class SSpells : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = 3;
  static constexpr int kCategories = 9;  // 0 unused; 1..8 the spell book's pages
  static constexpr int kSchools = 8;     // the schools that have a governing skill entry

  // Keeps the game object, the category names and their skills.
  void Init(SGame* owner);
  // Chunk 3: a record with the count (freed at once), then one kept record per spell. A spell whose
  // school has no skill entry is fatal, naming the world and the spell.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunk's first record in both directions: the tag and the count; reading answers the count.
  uint16_t SerializeCountRecord(SArchive& archive);
  // The first spell of that name (the one loaded first), or null.
  SSpell* Find(const char* name) const { return records.FindItemByName(name); }
  // The record of that name, or null.
  const void* FindByName(const char* name) const { return Find(name); }
  // Whether the named spell exists and attacks its target.
  bool IsHostileSpell(const char* name) const;
  // The skill that governs a category; 0 for none or a number outside the table.
  int32_t GetCategorySkill(int category) const;
  // A category's name; the empty text outside 1..8.
  const char* GetCategoryName(int category) const;
  void Clear() {
    records.DeleteNamedItems();
    STypeTable::Clear();
  }

  PointerArray<SSpell> records;
  const char* categoryNames[kCategories] = {};
  int32_t categorySkills[kSchools] = {};
};
