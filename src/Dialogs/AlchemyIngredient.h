#pragma once

#include <cstdint>
#include <string>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

class SDialogAlchemy;
class SItemList;
class SItemType;

// The ingredient picker of the alchemy dialog: the pack's ingredients in a grid, the selected one's
// effects and the potions it would make in the slot being filled. It reports OK (25), Cancel (26)
// and Clear (881) to the alchemy dialog, its parent, which closes it.
class AlchemyIngredient : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandClear = 881;
  static constexpr int32_t kCommandGrid = 274;
  static constexpr int32_t kCommandNextPage = 319;
  static constexpr int32_t kCommandPreviousPage = 320;
  static constexpr int32_t kIngredientCategory = 5;
  static constexpr uint32_t kDoubleClickMillis = 400;
  static constexpr const char* kHeading = "Choisir votre ingr$dient :";
  static constexpr const char* kPreviewHeading = "Potion # cr$er :";
  static constexpr const char* kClearCaption = "Annuler";

  // Stores the source and skill and selects the cell at `position` (0 for -1).
  void Open(SItemList* list, int32_t skill, int32_t position);
  void Layout();
  void OnGridCommand();
  void UpdatePageButtons();
  void ShowEffects();
  void ShowPreview();
  // The selected cell's item type, or null.
  const SItemType* SelectedType() const;

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl outerFrame;
  SLabelCtrl heading;
  SItemGridCtrl grid;
  SFrameCtrl effectsFrame;
  SLabelCtrl previewHeading;
  SFrameCtrl previewFrame;
  SLabelCtrl preview;
  STextPanelCtrl effectsText;
  SButtonCtrl previousPageButton;
  SButtonCtrl nextPageButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SButtonCtrl clearButton;
  SItemList* source = nullptr;  // the alchemy dialog's picker source
  int32_t alchemySkill = 0;
  int32_t lastClickedCell = -1;
  uint32_t lastClickTime = 0;

 private:
  void Fill(int32_t position);
  void Page(int32_t direction);
  SDialogAlchemy* Alchemy() const;
};
