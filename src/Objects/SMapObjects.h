#pragma once

#include "Objects/STypeTable.h"

class SMapObjects : public STypeTable {
 public:
  // Keeps the game object; the compiled-in rows are added with the table's own rules.
  void Init(SGame* owner);
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
};
