#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SStateGenerate : public SState {
 public:
  SStateGenerate();
  ~SStateGenerate() override;
};
