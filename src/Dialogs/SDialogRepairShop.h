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

  static constexpr int32_t kCommandSelect = 24;
  static constexpr int32_t kCommandRepair = 25;
  static constexpr int32_t kCommandClose = 26;
  static constexpr int32_t kCommandPageUp = 33;
  static constexpr int32_t kCommandPageDown = 34;

  SDialogRepairShop();
  ~SDialogRepairShop() override;
  int32_t Update() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  // Lays the dialog out and lists the damaged items at the smith's price factor (tenths).
  void Open(int32_t factor);
  // Deletes every entry of the item list.
  void DeleteEntries();
  // The inventory's damaged weapons (no throwing weapons or quivers) and armour, in inventory order.
  void CollectItems();
  void AddEntry(const SItemType* type, SItemEntry* item);
  // One row per entry; keeps that row selected (clamped to the rows), -1 for none.
  void FillList(int32_t keepRow);
  void ShowGold();
  // The price of restoring the item to its maximum, after the player's bargaining.
  int32_t GetPrice(const SItemEntry& item) const;
  // Restores the selected item when the gold covers the price; short of gold, nothing at all.
  void Repair();
  void RemoveSelectedEntry();
  void UpdatePageButtons();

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

 private:
  void Layout19();
  void LayoutAt(int32_t dialogWidth, int32_t dialogHeight);
};
