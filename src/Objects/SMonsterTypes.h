#pragma once

#include "Objects/STypeTable.h"

class SMonsterTypes : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
  // The record of that name, or null.
  const void* FindByName(const char* name) const;
};
