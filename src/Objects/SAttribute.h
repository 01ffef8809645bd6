#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;

// One of the five attributes: its key, display name and abbreviation.
class SAttribute {
 public:
  static constexpr uint8_t kTag = 'S';

  // The world form in both directions: tag, key, name, abbreviation.
  void Serialize(SArchive& archive, int version);
  void Set(const char* keyText, const char* nameText, const char* abbreviationText);

  SName key;
  const char* name = nullptr;
  const char* abbreviation = nullptr;
};
