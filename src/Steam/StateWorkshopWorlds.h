#pragma once

#include <cstdint>

#include "Controls/SState.h"

class StateWorkshopWorlds : public SState {
 public:
  StateWorkshopWorlds();
  ~StateWorkshopWorlds() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
};
