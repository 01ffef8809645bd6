#pragma once

#include <cstdint>

#include "Controls/SState.h"
#include "Game/SInventoryHost.h"

class SArchive;

class SStateInventory : public SState, public SInventoryHost {
 public:
  SStateInventory();
  ~SStateInventory() override;

  void SaveState(SArchive& archive) override;
  void LoadState(SArchive& archive) override;

  int32_t mode = 0;
  int32_t previousMode = 0;
  int32_t characterSubPage = 0;
  bool equipmentHidden = false;
  int32_t itemFilter = 0;
  int32_t effectFilter = 0;
  int32_t questFilter = 0;
  int32_t spellPage = 1;
};
