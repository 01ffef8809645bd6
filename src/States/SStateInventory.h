#pragma once

#include <cstdint>

#include "Controls/SState.h"

class SArchive;

class SStateInventory : public SState {
 public:
  static constexpr uint8_t kSaveTag = 'X';

  // The inventory block of a save, eight 32-bit values.
  struct SaveBlock {
    int32_t mode = 0;
    int32_t previousMode = 0;
    int32_t characterSubPage = 0;
    int32_t equipmentHidden = 0;
    int32_t itemFilter = 0;
    int32_t effectFilter = 0;
    int32_t questFilter = 0;
    int32_t spellPage = 1;
  };
  static void SerializeBlock(SArchive& archive, SaveBlock& block);

  SStateInventory();
  ~SStateInventory() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // Record 3005 of a save.
  void SaveState(SArchive& archive);
  void LoadState(SArchive& archive);

  int32_t mode = 0;
  int32_t previousMode = 0;
  int32_t characterSubPage = 0;
  bool equipmentHidden = false;
  int32_t itemFilter = 0;
  int32_t effectFilter = 0;
  int32_t questFilter = 0;
  int32_t spellPage = 1;
};
