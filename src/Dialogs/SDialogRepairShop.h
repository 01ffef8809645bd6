#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"

class SItemEntry;
class SItemType;

// The paid repair of a smith: the player's damaged weapons and armour with the price of each.
class SDialogRepairShop : public SWindow {
 public:
  // One listed item, in the order of the list's rows.
  struct Entry {
    const SItemType* type = nullptr;
    SItemEntry* item = nullptr;
  };

  SDialogRepairShop();
  ~SDialogRepairShop() override;
  int32_t Update() override;

  // Deletes every entry of the item list.
  void DeleteEntries();

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl promptLabel;
  SFrameCtrl listFrame;
  SListBoxCtrl itemList;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl repairButton;
  SButtonCtrl closeButton;
  int32_t priceFactor = 0;  // the smith's, in tenths (10 is the normal price)
  SLabelCtrl goldLabel;
  std::vector<std::unique_ptr<Entry>> entries;
};
