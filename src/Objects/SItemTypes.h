#pragma once

#include "Objects/STypeTable.h"

class SItemTypes : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // Deletes every item class, item type and random-item table.
  void Clear();
  // Loads the pictures and media variants of every item picture and item animation record.
  void LoadResources();
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
  // Rebuilds the random-item index tables of the current worlds.
  void BuildRandomTables();
  // The first item type of that name (case-sensitive), or null.
  const void* FindByName(const char* name) const;
};
