#pragma once

#include <cstdint>

#include "Objects/SEnchantment.h"
#include "Objects/STypeTable.h"

// The effect engine's compiled-in table: the names of the effect types and, per context, the types
// that may occur and the mode each has there. Never loaded from a world.
class SEnchantments : public STypeTable {
 public:
  static constexpr int kRowLength = 50;

  // Keeps the game object and fills the names and the rows.
  void Init(SGame* owner);

  // The display name of an effect type; the empty text for 0 and numbers outside the types.
  const char* GetTypeName(int type) const;
  // The allowed types of a context, ending with 0; an empty row outside the contexts.
  const uint8_t* GetAllowedTypes(int context) const;
  // The modes parallel to GetAllowedTypes.
  const uint8_t* GetAllowedModes(int context) const;

  const char* typeNames[SEnchantment::kTypeCount + 1] = {};
  uint8_t allowedTypes[SEnchantment::kContextCount][kRowLength] = {};
  uint8_t allowedModes[SEnchantment::kContextCount][kRowLength] = {};
};
