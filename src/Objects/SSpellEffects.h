#pragma once

#include "Objects/STypeTable.h"

class SSpellEffects : public STypeTable {
 public:
  // Loads the pictures and media variants of every visual spell-effect record.
  void LoadImages();
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
};
