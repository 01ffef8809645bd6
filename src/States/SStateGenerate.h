#pragma once

#include <cstdint>

#include "Controls/SState.h"
#include "Game/SCharacterCreationHost.h"

class SStateGenerate : public SState, public SCharacterCreationHost {
 public:
  SStateGenerate();
  ~SStateGenerate() override;
};
