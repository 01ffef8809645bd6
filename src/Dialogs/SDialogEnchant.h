#pragma once

#include <cstdint>
#include <memory>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SWindow.h"
#include "Dialogs/SDialogEnchantEntryOther.h"
#include "Dialogs/SDialogEnchantEntryWandScroll.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"

class SItemEntry;
class SNpcType;

// The enchanting dialog that puts new enchantments on one item; the enchant-item dialog holds it and
// opens it on the item the player picked. It answers its parent with 25 (done, or nothing chosen) or
// 26 (cancelled).
class SDialogEnchant : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandList = 257;
  static constexpr int32_t kCommandPageUp = 259;
  static constexpr int32_t kCommandPageDown = 260;
  static constexpr int32_t kCommandAdd = 281;
  static constexpr int32_t kCommandModify = 282;
  static constexpr int32_t kCommandRemove = 283;
  static constexpr const char* kNoGoldMessage = "Vous n'avez pas assez d'or.";
  static constexpr const char* kOverCapacityMessage = "Ces enchantements d$passent la capacit$ de l'objet.";
  static constexpr const char* kExclusiveMessage = "Ces deux effets ne peuvent pas <tre combin$s.";
  static constexpr const char* kOneWandSpellMessage = "La baguette ne peut pas poss$der plus d'un sort.";
  static constexpr const char* kOneScrollSpellMessage = "Le parchemin ne peut pas poss$der plus d'un sort.";
  static constexpr const char* kDoneMessage = "L'enchantement est r$ussi.";
  static constexpr const char* kPaidMessage = "L'enchantement a r$ussi.\rVous payez %s\t.";

  SDialogEnchant();
  ~SDialogEnchant() override;

  void Open(SNpcType* newEnchanter, SItemEntry* newItem, int32_t limit);
  void Layout();
  void UpdatePrice();
  void FillList();
  void UpdateScrollButtons();
  void AddEntry();
  void ModifyEntry();
  void CommitEntry(int32_t command);
  void RemoveEntry();
  // Returns whether anything was shown (false for an empty list, which closes at once).
  bool Confirm();
  void ShowMessage(const char* text);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  int32_t state = 0;  // 0 main, 1 an entry editor open, 2 a refusal shown, 3 the success shown
  SItemEntry* item = nullptr;
  SNpcType* enchanter = nullptr;
  int32_t contextKind = 0;
  std::unique_ptr<SEnchantmentList> working;  // until Confirm hands it to the item
  int32_t price = 0;
  int32_t available = 0;
  int32_t capacity = 0;
  std::unique_ptr<SEnchantment> current;  // the entry being added or modified
  int32_t currentIndex = 0;
  bool newEntry = false;
  SDialogEnchantEntryOther otherEditor;
  SDialogEnchantEntryWandScroll wandScrollEditor;
  SFrameCtrl dialogFrame;
  SFrameCtrl listFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl itemCaption;
  SLabelCtrl itemName;
  SLabelCtrl capacityCaption;
  SLabelCtrl capacityLabel;
  SLabelCtrl listCaption;
  SLabelCtrl priceCaption;
  SLabelCtrl priceLabel;
  SLabelCtrl goldCaption;
  SLabelCtrl goldLabel;
  SListBoxCtrl enchantmentList;
  SButtonCtrl upButton;
  SButtonCtrl downButton;
  SButtonCtrl addButton;
  SButtonCtrl modifyButton;
  SButtonCtrl removeButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  void OpenEntryEditor();
  void LayoutAt(int32_t dialogWidth, int32_t dialogHeight, int32_t margin);
};
