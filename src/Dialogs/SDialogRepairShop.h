#pragma once

#include <array>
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
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;

  // Deletes every entry of the item list.
  void DeleteEntries();

  SFrameCtrl frame;
  std::array<SLabelCtrl, 2> labels;
  SFrameCtrl listFrame;
  SListBoxCtrl list;
  std::array<SButtonCtrl, 4> buttons;
  SLabelCtrl goldLabel;
  SFrameCtrl goldFrame;
  std::vector<std::unique_ptr<Entry>> entries;
};
