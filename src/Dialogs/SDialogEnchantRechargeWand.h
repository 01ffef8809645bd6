#pragma once

#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

class SEnchantment;
class SItemEntry;
class SNpcType;

// Recharging a wand, opened from the enchant-item dialog.
class SDialogEnchantRechargeWand : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kWidth = 600;
  static constexpr int32_t kHeight = 450;
  static constexpr const char* kTitle = "Recharger baguette :";
  static constexpr const char* kNoGoldMessage = "Vous n'avez pas assez d'or.";
  static constexpr const char* kRefusedMessage = "Cette baguette ne peut pas <tre recharg$e.";
  static constexpr const char* kDoneMessage = "La baguette est recharg$e.\rVous payez %u%c.";

  SDialogEnchantRechargeWand();
  ~SDialogEnchantRechargeWand() override;

  // Lays the dialog out for the enchanter and the wand and works out the price.
  void Open(SNpcType* newEnchanter, SItemEntry* newItem);
  void Layout();
  void Recharge();

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  int32_t state = 0;  // 0 asking, 1 the not-enough-gold message shown, 2 the result message shown
  int32_t price = 0;  // gold for the recharge
  SNpcType* enchanter = nullptr;
  SItemEntry* item = nullptr;  // the wand or staff
  // The first effect of the item's own enchantments, else of its type's: its strength is the full charge
  // count and its name the wand's spell.
  const SEnchantment* firstEffect = nullptr;
  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  STextPanelCtrl textPanel;  // never placed
  SLabelCtrl nameLabel;
  SLabelCtrl chargesLabel;
  SLabelCtrl costLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  void ShowMessage(const char* text, int32_t newState);
  void Fill();
};
