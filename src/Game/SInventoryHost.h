#pragma once

#include <cstdint>

class SArchive;

// The inventory state as the saves reach it: its block of a save. The inventory state implements
// it; the game object answers it through SGame::Inventory.
class SInventoryHost {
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
  // A block from a save is outside input: modes past the tabs, the sub-page that does not exist, a
  // filter or spell page past its choices are refused before the running game is touched.
  static bool IsValidBlock(const SaveBlock& block);

  virtual ~SInventoryHost() = default;
  // Record 3005 of a save.
  virtual void SaveState(SArchive& archive) = 0;
  virtual void LoadState(SArchive& archive) = 0;
};
