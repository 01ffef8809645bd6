#pragma once

#include <cstdint>

#include "Core/SName.h"

// A head picture that portraits and character creation show; its name is the picture's.
class SFace : public SName {
 public:
  uint8_t flag = 0;
};
