#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SListBoxItem.h"

class SMediaObject;

// The scrolling single-selection list: keys, the wheel and the pointer move the selection, the view
// pages by whole pages, and the owner reads the selection (and whether it was activated) when the
// list returns its id.
class SListBoxCtrl : public SCtrl {
 public:
  static constexpr int32_t kAutoSizeRows = 8;
  static constexpr int32_t kFrameInset = 8;
  static constexpr int32_t kSoundLevel = 8;

  SListBoxCtrl() { inputMask = kInputKeys | kInputPointer; }

  // Colours and background; the row height becomes the font's line height, with background and
  // frame on, no side column and no selection.
  void Setup(uint32_t textColour, uint32_t backgroundColour, SMediaObject* background);
  void AddItem(const char* key, const char* text, int8_t icon);
  void AddValueItem(int32_t value, const char* text);
  void AddDetailItem(const char* key, const char* text, const char* detail);
  // Ignored for an index outside the rows.
  void SetItemText(int32_t index, const char* text, const char* detail);
  void Clear();
  // Takes the page size from the height and shows the first page with a valid selection.
  void Refresh(bool keepSelection);
  // Fits the list to its rows: as wide as the widest text wrapped at maxWidth, at most 8 rows high.
  void AutoSize(int32_t maxWidth);

  // The selected row's key and value; "" and 0 without a valid selection.
  const std::string& GetSelectedKey() const;
  int32_t GetSelectedValue() const;
  // The first row with that key or value, else row 0.
  void SelectByKey(const char* key);
  void SelectByValue(int32_t value);
  // Clamped to the rows; -1 for an empty list.
  void SetSelection(int32_t index);
  void PageUp();
  void PageDown();
  void MoveUp();
  void MoveDown();
  // The page that holds the selection becomes the view.
  void ScrollIntoView();
  // The row under a point when it exists and lies wholly inside the list; else -1.
  int32_t RowAt(int32_t px, int32_t py) const;
  bool HasValidSelection() const { return selection >= 0 && size_t(selection) < rows.size(); }

  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  int32_t OnPointerMove(int32_t px, int32_t py, bool leftHeld) override {
    return DragAsPress(px, py, leftHeld);
  }
  void Draw() override;

  uint8_t clickSound = 0;
  uint8_t wrap = 0;
  int32_t selection = -1;
  int32_t top = 0;
  uint8_t drawBackground = 0;
  uint8_t drawFrame = 0;
  uint8_t centred = 0;
  int32_t visibleRows = 0;
  int32_t rowHeight = 0;
  uint32_t textColour = 0;
  uint32_t backgroundColour = 0;
  uint32_t markedColour = 0;
  SMediaObject* backgroundPicture = nullptr;
  uint8_t shadow = 0;
  uint32_t shadowColour = 0;
  uint8_t alternativeColours = 0;
  uint32_t selectedTopColour = 0;
  uint32_t selectedBottomColour = 0;
  uint8_t deselectOutside = 0;
  uint8_t mayActivate = 0;
  uint8_t activated = 0;
  uint8_t sideColumn = 0;
  int32_t sideColumnWidth = 0;
  // Indexed by a row's icon; icons outside the count show nothing.
  SMediaObject* const* sidePictures = nullptr;
  int32_t sidePictureCount = 0;
  std::vector<SListBoxItem> rows;

 private:
  // The page size; a list without a visible row pages as if it had one.
  int32_t PageRows() const { return visibleRows > 0 ? visibleRows : 1; }
  // Keeps the selection on the page that starts at top.
  void KeepSelectionOnPage();
  // The selection sound and the id when the selection moved from `before`; else 0.
  int32_t Changed(int32_t before);
  void PlaySelectionSound();
  void DrawRow(int32_t row, int32_t rowY, int32_t textWidth, int32_t textOffset);
};
