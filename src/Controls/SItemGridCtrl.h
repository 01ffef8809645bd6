#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SCtrl.h"
#include "Controls/SItemGridEntry.h"

class SItemList;
class SNpcType;
struct SBorderSet;

// The page of item cells of an item list (inventory, ingredient picker, shop): equal items share a
// cell with a count, worn items are marked and shop cells show their trade price.
class SItemGridCtrl : public SCtrl {
 public:
  SItemGridCtrl() { inputMask = kInputKeys | kInputPointer; }
  ~SItemGridCtrl() override;

  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) override;
  void Draw() override;

  // Stores the settings and lays the cell lines out from the control's position; `unused` is ignored.
  void Setup(uint32_t background, const SBorderSet* selection, const SBorderSet* linePieces, int32_t cellW,
             int32_t cellH, int32_t columnCount, int32_t rowCount, int32_t unused, int32_t factor,
             bool prices);
  // Rebuilds the sorted cells from the list through the category and trader filters; no selection, the
  // first page.
  void Fill(const SItemList& list, int32_t category, const SNpcType* trader);
  // Selects the entry (clamped into the entries) and shows its page.
  void SetSelection(int32_t index);
  // Selects the cell whose first item is the entry; anything else changes nothing.
  void SelectItem(const SItemEntry* item);
  void PageUp();
  void PageDown();
  // The id when the selection changed, else 0.
  int32_t RowUp();
  int32_t RowDown();
  void DrawCell(int32_t col, int32_t row);

  // Whether entry a is listed before entry b: a strict weak ordering.
  static bool CompareEntries(const SItemGridEntry& a, const SItemGridEntry& b);
  // The sort key of a display name: its first four characters, the first in the highest byte.
  static int32_t NameKey(const char* name);
  // The price shown in a cell: "%luB" from a billion, else the abbreviated form.
  static void FormatPrice(uint32_t price, std::string& out);
  int32_t Count() const { return int32_t(entries.size()); }

  uint32_t backgroundColour = 0;
  const SBorderSet* selectionFrame = nullptr;
  const SBorderSet* linePieces = nullptr;
  int32_t lineW = 0;
  int32_t lineH = 0;
  int32_t innerW = 0;
  int32_t innerH = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t edgeMask = 15;
  int32_t priceFactor = 10;
  uint8_t shopPrices = 0;
  uint8_t buyMode = 0;
  uint8_t equipPending = 0;
  uint8_t usePending = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t pageStart = 0;
  int32_t selection = -1;  // the selected cell, -1 for none
  SItemGridEntry* selectedEntry = nullptr;
  std::vector<std::unique_ptr<SItemGridEntry>> entries;
  SBorderLinesCtrl lines;  // the cell lines

 private:
  bool IsInventoryGrid() const { return shopPrices == 0 && buyMode == 0; }
  // The cell of the same item that takes a new one, or null.
  SItemGridEntry* FindStack(const SItemEntry& item) const;
  int32_t Select(int32_t index);
  uint32_t TradePrice(const SItemGridEntry& entry) const;
};
