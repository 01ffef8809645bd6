#pragma once

#include "Core/PointerArray.h"
#include "Objects/SFace.h"
#include "Objects/STypeTable.h"

// The face table of the loaded worlds.
class SFaces : public STypeTable {
 public:
  // The first face of that name, or null.
  const SFace* Find(const char* name) const { return faces.FindItemByName(name); }
  // The faces go on a game reset.
  void Clear() { faces.DeleteNamedItems(); }

  PointerArray<SFace> faces;
};
