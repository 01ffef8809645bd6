#pragma once

#include <cstdint>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SItemIconCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"
#include "Dialogs/SDialogLockpick.h"

class SItemEntry;

// Repairing weapons and armour with a repair tool from the pack. Below the master's skill every try
// wears the tool and may fail; the dialog stays open until Close (26), which the owner answers.
class SDialogRepair : public SWindow {
 public:
  static constexpr int32_t kCommandSelect = 24;
  static constexpr int32_t kCommandRepair = 25;
  static constexpr int32_t kCommandClose = 26;
  static constexpr int32_t kCommandPreviousTool = 29;
  static constexpr int32_t kCommandNextTool = 30;
  static constexpr int32_t kCommandPageUp = 33;
  static constexpr int32_t kCommandPageDown = 34;
  static constexpr int32_t kRepairSkill = 14;
  static constexpr int32_t kMasterSkill = 120;
  static constexpr int32_t kUsablePercent = 10;
  static constexpr const char* kTitle = "R$parer";
  static constexpr const char* kToolPrompt = "Choisissez un outil :";
  static constexpr const char* kItemPrompt = "Choisissez l'objet # r$parer :";

  SDialogRepair() = default;
  ~SDialogRepair() override;

  // The skill, the layout and both lists from the pack; the selected tool index is kept.
  void Open();
  // A tool's index in the tool list, another item's in the item list; -1 when absent or null.
  int32_t IndexOfItem(const SItemEntry* item) const;
  void ShowSelectedTool();
  // One row per repairable item with its condition word; row 0 selected. Returns the row count.
  int32_t FillItemList();
  void PreviousTool();
  void NextTool();
  void Repair();
  void RemoveSelectedTool();
  void RemoveSelectedItem();
  void UpdatePageButtons();
  void AddEntry(SItemEntry* item);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SFrameCtrl toolFrame;
  SFrameCtrl toolTextFrame;
  SLabelCtrl toolPromptLabel;
  SItemIconCtrl toolIcon;
  SButtonCtrl previousToolButton;
  SButtonCtrl nextToolButton;
  STextPanelCtrl toolText;
  SFrameCtrl listFrame;
  SLabelCtrl itemPromptLabel;
  SListBoxCtrl itemList;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl repairButton;
  SButtonCtrl closeButton;
  int32_t repairSkill = 0;
  int32_t selectedTool = -1;
  std::vector<ToolEntry*> tools;  // owned
  std::vector<ToolEntry*> items;  // owned, in row order

 private:
  void LayoutAt(int32_t dialogWidth, int32_t dialogHeight);
  void BuildLists();
  void FreeLists();
};
