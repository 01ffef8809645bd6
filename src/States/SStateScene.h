#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SStateScene : public SState {
 public:
  SStateScene();
  ~SStateScene() override;
};
