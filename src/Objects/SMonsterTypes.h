#pragma once

#include "Core/PointerArray.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/STypeTable.h"

class SMonsterTypes : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
  // The record of that name, or null.
  const void* FindByName(const char* name) const;
  // The first look of that name, or null.
  const SMonsterAppearance* FindAppearance(const char* name) const {
    return appearances.FindItemByName(name);
  }
  // The looks go on a game reset.
  void Clear() { appearances.DeleteNamedItems(); }

  PointerArray<SMonsterAppearance> appearances;

  // The first type of that name, or null.
  SMonsterType* FindType(const char* name) const { return types.FindItemByName(name); }
  PointerArray<SMonsterType> types;
};
