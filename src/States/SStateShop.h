#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SStateShop : public SState {
 public:
  SStateShop();
  ~SStateShop() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
};
