#pragma once

#include <cstdint>

#include "Core/PointerArray.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;
class SSpells;

// The world's monster looks (chunk 28) and monster types (chunk 30).
class SMonsterTypes : public STypeTable {
 public:
  static constexpr uint8_t kLooksTag = 28;
  static constexpr uint8_t kTypesTag = 30;
  static constexpr int kCategories = 5;

  // Keeps the game object and the category names.
  void Init(SGame* owner);
  // Reads the looks' chunk and the types' chunk at the cursor and keeps both records.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The chunks in both directions: reading appends; writing writes every look (type).
  void SerializeLooks(SArchive& archive, int version);
  void SerializeTypes(SArchive& archive, int version);
  // Every type's spells that the table holds must be of a target kind a monster casts; the first that
  // is not is the fatal report naming the world file being opened, the type and the spell.
  void CheckSpellsCast(const SSpells& spells, const char* worldFile) const;
  // Looks up the media-store indexes of the looks' pictures (a picture the store lacks is fatal),
  // marks each picture with its look's usage and resolves the types' variants.
  void ResolveImageIndexes();
  // The first look of that name, or null.
  const SMonsterAppearance* FindAppearance(const char* name) const {
    return appearances.FindItemByName(name);
  }
  // The first type of that name, or null.
  SMonsterType* FindType(const char* name) const { return types.FindItemByName(name); }
  // A category's name; the empty text outside 0..4 and for categories without one.
  const char* GetCategoryName(int category, bool plural) const;
  // The types and looks go on a game reset.
  void Clear() {
    types.DeleteNamedItems();
    appearances.DeleteNamedItems();
    STypeTable::Clear();
  }

  // Off only for listing one world alone, whose types may name the looks of another: they keep
  // a null look.
  bool requireLooks = true;
  const char* categoryNames[kCategories] = {};
  const char* categoryPluralNames[kCategories] = {};
  PointerArray<SMonsterAppearance> appearances;
  PointerArray<SMonsterType> types;
};
