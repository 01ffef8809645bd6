#pragma once

#include <cstdint>

#include "Controls/SState.h"
#include "Dialogs/SDialogTextEdit.h"
#include "Game/SInventoryHost.h"

class SArchive;

class SStateInventory : public SState, public SInventoryHost {
 public:
  SStateInventory();
  ~SStateInventory() override;
  // Modes of the state; the items page is mode 0.
  static constexpr int32_t kModeNameEntry = 5;
  // The character sheet's name commands.
  static constexpr int32_t kCommandName = 355;
  static constexpr int32_t kCommandNameLabel = 358;

  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  int32_t OnCommand(int32_t command) override;

  // The rename: the name entry opens with the player's name in it.
  void OpenNameEntry();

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
  SDialogTextEdit textEdit;

 private:
  // The entry's answer: 25 takes its text as the player's name, 26 keeps the name.
  int32_t OnNameEntryCommand(int32_t command);
};
