#pragma once

#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"
#include "Dialogs/SDialogEnchant.h"
#include "Dialogs/SDialogEnchantRechargeWand.h"

class SItemEntry;
class SNpcType;

// The choice of the item to enchant or the wand to recharge; it opens the enchanting or the
// wand-recharge dialog on it.
class SDialogEnchantItem : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandList = 274;
  static constexpr int32_t kCommandPageUp = 275;
  static constexpr int32_t kCommandPageDown = 276;
  static constexpr int32_t kCommandDone = 279;
  static constexpr const char* kRechargedMessage = "La baguette est recharg$e.";
  static constexpr const char* kCannotRechargeMessage = "Cette baguette ne peut pas <tre recharg$e.";
  static constexpr const char* kNoSpellMessage = "Vous ne connaissez aucun sort # placer sur cet objet.";

  SDialogEnchantItem();
  ~SDialogEnchantItem() override;

  // Opens for an enchanter (null when a spell opened it), the spell's power and the recharge spell.
  void Open(SNpcType* newEnchanter, int32_t newPower, bool recharge);
  void Layout();
  void FillList();
  void UpdateScrollButtons();
  void ShowSelectedItem();
  void ChooseItem();
  void ShowMessage(const char* text);
  // Whether the inventory entry would be listed: the one filter of the list and of the interior's gate.
  static bool IsListed(const SItemEntry& item, bool withEnchanter, bool rechargeSpell);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SNpcType* enchanter = nullptr;  // null when a spell opened the dialog
  // Declared before the controls so that they go last: the message box, then this dialog's own
  // controls, then the wand-recharge dialog and the enchanting dialog.
  SDialogEnchant editor;
  SDialogEnchantRechargeWand rechargeDialog;
  int32_t limit = 0;                  // the enchant-level limit handed to the editor
  int32_t power = 0;                  // of the opening spell
  bool rechargeFlag = false;          // the recharge spell opened the dialog
  SItemEntry* currentItem = nullptr;  // the item last described
  // 0 choosing, 1 the editor or the wand-recharge dialog open, 2 a message shown, 3 the message after a
  // spell recharge shown.
  int32_t state = 0;
  SFrameCtrl dialogFrame;
  SFrameCtrl listFrame;
  SFrameCtrl descriptionFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl promptLabel;
  SListBoxCtrl itemList;
  SButtonCtrl pageDownButton;
  SButtonCtrl pageUpButton;
  STextPanelCtrl descriptionPanel;
  SLabelCtrl limitLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  void LayoutAt(int32_t dialogWidth, int32_t dialogHeight, int32_t margin);
  void SetLimitLine();
  void Cancel();
  void CloseModal();
  SItemEntry* EntryOfRow(int32_t row) const;
};
