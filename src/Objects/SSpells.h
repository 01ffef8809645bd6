#pragma once

#include "Objects/STypeTable.h"

class SSpells : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // The record of that name, or null.
  const void* FindByName(const char* name) const;
};
