#pragma once

#include "Core/PointerArray.h"
#include "Objects/SSpell.h"
#include "Objects/STypeTable.h"

class SSpells : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // The first spell of that name (the one loaded first), or null.
  SSpell* Find(const char* name) const { return records.FindItemByName(name); }
  // The record of that name, or null.
  const void* FindByName(const char* name) const { return Find(name); }

  PointerArray<SSpell> records;
};
