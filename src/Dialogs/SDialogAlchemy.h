#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SItemIconCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"
#include "Dialogs/AlchemyIngredient.h"
#include "Objects/SAlchemyResult.h"
#include "Objects/SItemList.h"

class SItemEntry;
class SItemType;
class SMediaObject;
class SMediaVariant;

// One line of the tool list or of the ingredient list.
struct AlchemyListEntry {
  const SItemType* type = nullptr;
  SItemEntry* item = nullptr;  // the (first) pack entry; borrowed
  SMediaObject* picture = nullptr;
  SMediaVariant* variant = nullptr;
  int16_t count = 1;  // tools 1; ingredients the pack entries of the type
  std::string title;  // the display name wrapped to the slot text
};

// Making potions: a mortar and pestle, up to three ingredients from the pack and a potion the
// ingredients can make. The dialog stays open after each attempt until Cancel (26).
class SDialogAlchemy : public SWindow {
 public:
  static constexpr int32_t kSlots = 3;
  static constexpr int32_t kAlchemySkill = 16;
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandListUp = 222;
  static constexpr int32_t kCommandListDown = 223;
  static constexpr int32_t kCommandList = 226;
  static constexpr int32_t kCommandPreviousTool = 478;
  static constexpr int32_t kCommandNextTool = 479;
  static constexpr int32_t kCommandSlotMinus[kSlots] = {482, 486, 490};
  static constexpr int32_t kCommandSlotPlus[kSlots] = {483, 487, 491};
  static constexpr int32_t kCommandSlotIcon[kSlots] = {878, 879, 880};
  static constexpr const char* kTitle = "Alchimie";
  static constexpr const char* kToolHeading = "1. Choisir Mortier/pilon :";
  static constexpr const char* kIngredientHeading = "Choisir les ingr$dients :";
  static constexpr const char* kPotionHeading = "3. Choisir la potion :";
  static constexpr const char* kTooLowQuestion =
      "Votre niveau est encore trop faible pour cette potion. Essayer quand m<me ?";
  static constexpr const char* kFailedMessage = "La pr$paration de la potion a $chou$.";
  static constexpr const char* kMadeMessage = "Vous avez cr$e une potion de %s.";
  static constexpr const char* kNoIngredientMessage = "Vous n'avez aucun ingr$dient.";

  enum Mode : int32_t { kIdle = 0, kQuestion = 1, kMessage = 2, kPicker = 3 };

  SDialogAlchemy();
  ~SDialogAlchemy() override;

  // Opens on the used mortar (null for none).
  void Open(SItemEntry* used);
  void Layout();
  void BuildLists();
  void AddToLists(SItemEntry* item);
  int32_t FindIndexByType(const SItemType* type) const;
  int32_t FindIndexByEntry(const SItemEntry* item) const;
  AlchemyListEntry* FindEntryByType(const SItemEntry* item) const;
  void ShowTool();
  void PreviousTool();
  void NextTool();
  void ShowSlot(int32_t slot);
  void UpdateSlotButtons();
  void RefreshPotionList();
  void MarkUsedIngredients();
  void UpdateListButtons();
  void TryMakePotion(bool force);
  void OpenPicker(int32_t slot);
  // The slot's ingredient type, or null for an empty slot.
  const SItemType* SlotType(int32_t slot) const;
  // Byte order of the titles: the ingredient list's order.
  static bool TitleLess(const std::unique_ptr<AlchemyListEntry>& a,
                        const std::unique_ptr<AlchemyListEntry>& b);
  // The condition word of a mortar: a type without a maximum counts as whole.
  static const char* GradeWord(const SItemEntry& item);
  // The effects of an ingredient as the slot and the picker show them.
  static std::string EffectsText(const SWindow& window, const SItemEntry& item, int32_t skill);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl outerFrame;
  DialogText messageText;
  SMessageBox messageBox;
  SLabelCtrl titleLabel;
  SFrameCtrl toolIconFrame;
  SLabelCtrl toolHeading;
  SItemIconCtrl toolIcon;
  SButtonCtrl previousToolButton;
  SButtonCtrl nextToolButton;
  SFrameCtrl toolTextFrame;
  STextPanelCtrl toolText;
  std::array<SFrameCtrl, kSlots> slotIconFrames;
  SLabelCtrl ingredientHeading;
  std::array<SItemIconCtrl, kSlots> slotIcons;
  std::array<SButtonCtrl, kSlots> slotMinusButtons;
  std::array<SButtonCtrl, kSlots> slotPlusButtons;
  std::array<SFrameCtrl, kSlots> slotTextFrames;
  std::array<STextPanelCtrl, kSlots> slotTexts;
  SFrameCtrl listFrame;
  SLabelCtrl potionHeading;
  SListBoxCtrl potionList;
  SButtonCtrl listUpButton;
  SButtonCtrl listDownButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  AlchemyIngredient picker;
  std::vector<std::unique_ptr<AlchemyListEntry>> tools;
  std::vector<std::unique_ptr<AlchemyListEntry>> ingredients;
  int32_t chosenTool = -1;
  std::array<int32_t, kSlots> slots = {-1, -1, -1};
  int32_t alchemySkill = 0;
  std::vector<SAlchemyResult> matches;  // one per potion list row
  SItemList pickerSource;               // borrows the player's entries
  int32_t pickingSlot = 0;
  int32_t mode = kIdle;

 private:
  void ShowMessage(const char* text, int32_t buttons, int32_t newMode);
  void CloseModal();
  void FillFromPack();
};
