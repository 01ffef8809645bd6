#pragma once

#include <cstdint>
#include <memory>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"
#include "Objects/SEnchantment.h"

class SNpcType;

// The editor of the one spell of a wand or a scroll: one of the spells the player knows, a wand's
// charges and, for a spell that grows with it, the casting level. It edits a working copy of the entry
// and answers the enchantment editor, its parent, with 25 (keep the copy) or 26 (drop it).
class SDialogEnchantEntryWandScroll : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandSpell = 215;
  static constexpr int32_t kCommandPageUp = 241;
  static constexpr int32_t kCommandPageDown = 242;
  static constexpr int32_t kCommandChargeUp = 243;
  static constexpr int32_t kCommandChargeDown = 244;
  static constexpr int32_t kCommandLevelUp = 245;
  static constexpr int32_t kCommandLevelDown = 246;
  static constexpr int32_t kCommandLevelUpTen = 253;
  static constexpr int32_t kCommandLevelDownTen = 254;
  static constexpr int32_t kCommandChargeUpTen = 797;
  static constexpr int32_t kCommandChargeDownTen = 798;
  static constexpr int32_t kMost = 100;

  // One value row: its caption, frame, value and four step buttons.
  struct ValueRow {
    SLabelCtrl caption;
    SFrameCtrl frame;
    SLabelCtrl value;
    SButtonCtrl up;
    SButtonCtrl down;
    SButtonCtrl upTen;
    SButtonCtrl downTen;
  };

  // Takes a working copy of the entry (a cast spell of at least one charge and level 1), the points
  // left and whether the item is a scroll.
  void Open(const SEnchantment* entry, int32_t available, SNpcType* enchanter, bool scroll);
  void Layout();
  void FillSpellList();
  void OnSpellChosen();
  void UpdateScrollButtons();
  void ShowCharges();
  void UpdateChargeButtons();
  void AddTenCharges();
  void RemoveTenCharges();
  void ShowLevel();
  void UpdateLevelButtons();
  void AddTenLevels();
  void RemoveTenLevels();
  void ShowNeededPoints();

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  std::unique_ptr<SEnchantment> working;
  int32_t availablePoints = 0;
  SNpcType* enchanter = nullptr;
  bool isScroll = false;
  bool levelShown = false;
  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl spellCaption;
  SFrameCtrl spellFrame;
  SListBoxCtrl spellList;
  SButtonCtrl upButton;
  SButtonCtrl downButton;
  ValueRow levelRow;
  ValueRow chargeRow;
  SLabelCtrl neededCaption;
  SLabelCtrl neededLabel;
  SLabelCtrl availableCaption;
  SLabelCtrl availableLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;

 private:
  void PlaceRow(ValueRow& row, int32_t rx, int32_t v, const char* caption, int32_t up, int32_t down,
                int32_t upTen, int32_t downTen);
  void ShowRow(ValueRow& row, bool shown);
  void Refresh();
};
