#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;

// A head picture that portraits and character creation show; its name is the picture's.
class SFace : public SName {
 public:
  static constexpr uint8_t kTag = '&';
  static constexpr int kFirstFlagVersion = 11;

  // The world form in both directions: tag, name and, from version 11, the flag.
  void Serialize(SArchive& archive, int version) override;

  uint8_t flag = 0;
};
