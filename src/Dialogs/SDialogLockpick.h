#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SItemIconCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

class SItemEntry;
class SItemType;
class SMapEntry;
class SMediaObject;
class SMediaVariant;

// One tool the player may use: the repair dialog lists its tools with the same record.
struct ToolEntry {
  const SItemType* type = nullptr;
  SItemEntry* item = nullptr;  // in the inventory, not owned
  SMediaObject* picture = nullptr;
  SMediaVariant* variant = nullptr;
  std::string name;
};

// Picking a lock: the usable lockpicks one at a time with their condition, the chance against the
// lock, and the try (103) and give-up (104) buttons. The owner sets `door` before opening.
class SDialogLockpick : public SWindow {
 public:
  static constexpr int32_t kCommandPrevious = 101;
  static constexpr int32_t kCommandNext = 102;
  static constexpr int32_t kCommandTry = 103;
  static constexpr int32_t kCommandGiveUp = 104;
  static constexpr int32_t kWidth = 754;
  static constexpr int32_t kHeight = 460;
  static constexpr int32_t kFailureMillis = 1000;
  static constexpr const char* kTitle = "Forcer la serrure";
  static constexpr const char* kForcedMessage = "Vous avez forc$ la serrure.";
  static constexpr const char* kFailureWord = "Echec";

  SDialogLockpick() = default;
  ~SDialogLockpick() override;

  // Frees every entry; the vector keeps its size and the caller empties it.
  static void DeleteToolEntries(std::vector<ToolEntry*>& tools);

  void Layout();
  void FillLockpickList();
  void ShowSelectedLockpick();
  void ShowChance();
  // Condition in percent of the type's maximum; a type without a maximum counts as whole.
  static int32_t PercentOf(const SItemEntry& item);
  // The chance word for a skill-plus-condition E against a lock level L.
  static const char* ChanceWord(int32_t e, int32_t l);
  static const char* ConditionWord(int32_t percent);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SFrameCtrl pictureFrame;
  SFrameCtrl textFrame;
  SItemIconCtrl pickPicture;
  STextPanelCtrl pickText;
  SButtonCtrl previousButton;
  SButtonCtrl nextButton;
  SLabelCtrl chanceLabel;
  SButtonCtrl tryButton;
  SButtonCtrl giveUpButton;
  int32_t selection = -1;
  std::vector<ToolEntry*> entries;  // owned
  uint8_t failureShown = 0;
  uint32_t failureEnd = 0;
  // The door of the lock question being answered; owned by its map.
  SMapEntry* door = nullptr;

 private:
  void UpdateArrows();
  void AddToolEntry(const SItemType* type, SItemEntry* item);
  void RemoveSelectedLockpick();
  int32_t TryPick();
  int32_t LockLevel() const;
  int32_t SelectedCondition() const;
};
