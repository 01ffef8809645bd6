#pragma once

#include <cstdint>
#include <memory>

#include "Objects/SNpcCondition.h"

class SArchive;

// An answer the player may choose at a node, shown when its condition is absent or passes.
class SNpcDialogAnswer {
 public:
  static constexpr uint8_t kTag = '!';

  // The world form in both directions: tag, the optional condition, the text.
  void Serialize(SArchive& archive);

  std::unique_ptr<SNpcCondition> condition;
  const char* text = nullptr;
};
