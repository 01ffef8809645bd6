#pragma once

#include "Objects/SSpellEffect.h"
#include "Objects/STypeTable.h"

// The world's visual spell effects, chunk '0'.
class SSpellEffects : public STypeTableOf<SSpellEffect, '0'> {
 public:
  // Loads the pictures and media variants of every visual spell-effect record.
  void LoadImages();
  // Looks up the media-store indexes of the pictures the records name.
  void ResolveImageIndexes();
};
