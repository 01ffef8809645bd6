#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SStateLoadSave : public SState {
 public:
  SStateLoadSave();
  ~SStateLoadSave() override;

  int32_t currentPage = 0;
};
