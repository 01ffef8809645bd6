#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SStateDeath : public SState {
 public:
  SStateDeath();
  ~SStateDeath() override;
};
