/*
 * Keeps the selection, the first row shown and the page size in step while rows are added and
 * input arrives. Setup takes the row height from the font, rows are then added, and Refresh or
 * AutoSize works out how many fit. The key, wheel and pointer handlers clear the activation flag
 * before they act, so it describes just the latest of these events when the owner receives the id.
 * Drawing starts at the first row shown and covers one page at most.
 */
#include "Controls/SListBoxCtrl.h"

#include <algorithm>

#include "Controls/GameKey.h"
#include "Controls/Rgb565.h"
#include "Core/SFont.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SSoundManager.h"

namespace {

// Lives as long as the program, so GetSelectedKey can return a reference even when no row is
// selected.
const std::string kNoKey;

const char* TextOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

}  // namespace

void SListBoxCtrl::Setup(uint32_t text, uint32_t background, SMediaObject* picture) {
  textColour = text;
  backgroundColour = background;
  backgroundPicture = picture;
  rowHeight = font->GetLineHeight();
  drawBackground = 1;
  drawFrame = 1;
  sideColumn = 0;
  selection = -1;
}

// Adding a row changes neither the selection nor the page size; Refresh or AutoSize does that once
// the rows are in.
void SListBoxCtrl::AddItem(const char* key, const char* text, int8_t icon) {
  SListBoxItem& row = rows.emplace_back();
  row.key = TextOrEmpty(key);
  row.text = TextOrEmpty(text);
  row.icon = icon;
}

void SListBoxCtrl::AddValueItem(int32_t value, const char* text) {
  SListBoxItem& row = rows.emplace_back();
  row.text = TextOrEmpty(text);
  row.value = value;
}

void SListBoxCtrl::AddDetailItem(const char* key, const char* text, const char* detail) {
  SListBoxItem& row = rows.emplace_back();
  row.key = TextOrEmpty(key);
  row.text = TextOrEmpty(text);
  row.detail = TextOrEmpty(detail);
}

// The key is emptied and the icon set to 0, so the row can no longer be found by its old key. Its
// value is kept.
void SListBoxCtrl::SetItemText(int32_t index, const char* text, const char* detail) {
  if (index < 0 || size_t(index) >= rows.size()) return;
  SListBoxItem& row = rows[size_t(index)];
  row.key.clear();
  row.icon = 0;
  row.text = TextOrEmpty(text);
  row.detail = TextOrEmpty(detail);
}

void SListBoxCtrl::Clear() {
  rows.clear();
  selection = -1;
}

void SListBoxCtrl::Refresh(bool keepSelection) {
  // A row that fits only in part is not counted: height 100 with rows of 24 gives 4.
  visibleRows = rowHeight > 0 ? height / rowHeight : 0;
  top = 0;
  if (rows.empty()) return;
  if (!keepSelection || selection < 0 || size_t(selection) >= rows.size()) selection = 0;
  ScrollIntoView();
}

// Needs the row height from Setup. Text after a line feed is cut from the stored row for good and
// replaced by dots, so that each row measures and draws from its first line.
void SListBoxCtrl::AutoSize(int32_t maxWidth) {
  top = 0;
  int32_t widest = 0;
  for (SListBoxItem& row : rows) {
    const size_t lineFeed = row.text.find('\n');
    if (lineFeed != std::string::npos) row.text = row.text.substr(0, lineFeed) + "...";
    int32_t rowWidest = 0;
    int32_t lines = 0;
    font->MeasureTextBlock(row.text.c_str(), maxWidth, rowWidest, lines);
    widest = std::max(widest, rowWidest);
  }
  width = widest + 10;
  visibleRows = std::min(int32_t(rows.size()), kAutoSizeRows);
  height = visibleRows * rowHeight;
  if (!rows.empty()) selection = 0;
}

const std::string& SListBoxCtrl::GetSelectedKey() const {
  return HasValidSelection() ? rows[size_t(selection)].key : kNoKey;
}

int32_t SListBoxCtrl::GetSelectedValue() const {
  return HasValidSelection() ? rows[size_t(selection)].value : 0;
}

void SListBoxCtrl::SelectByKey(const char* key) {
  selection = rows.empty() ? -1 : 0;
  // The null test comes first because comparing a string with a null pointer is undefined; a null
  // key leaves row 0 selected.
  for (size_t i = 0; key != nullptr && i < rows.size(); ++i) {
    if (rows[i].key == key) {
      selection = int32_t(i);
      break;
    }
  }
  ScrollIntoView();
}

void SListBoxCtrl::SelectByValue(int32_t value) {
  selection = rows.empty() ? -1 : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].value == value) {
      selection = int32_t(i);
      break;
    }
  }
  ScrollIntoView();
}

void SListBoxCtrl::SetSelection(int32_t index) {
  selection = rows.empty() ? -1 : std::clamp(index, 0, int32_t(rows.size()) - 1);
  ScrollIntoView();
}

void SListBoxCtrl::ScrollIntoView() {
  const int32_t page = PageRows();
  if (selection < 0) {
    top = 0;
  } else if (selection < top || selection >= top + page) {
    // Integer division rounds down to a page start: with 8 rows a page, selection 19 gives top 16.
    // A selection already in view leaves the top alone, even one that is no multiple of the page.
    top = selection / page * page;
  }
}

// Without a selection, moving up enters the list at its last row and moving down at its first.
void SListBoxCtrl::MoveUp() {
  const int32_t count = int32_t(rows.size());
  if (count == 0) return;
  if (selection < 0) {
    selection = count - 1;
  } else if (selection > 0) {
    --selection;
  } else if (wrap != 0) {
    selection = count - 1;
  }
  ScrollIntoView();
}

void SListBoxCtrl::MoveDown() {
  const int32_t count = int32_t(rows.size());
  if (count == 0) return;
  if (selection < 0) {
    selection = 0;
  } else if (selection < count - 1) {
    ++selection;
  } else if (wrap != 0) {
    selection = 0;
  }
  ScrollIntoView();
}

void SListBoxCtrl::KeepSelectionOnPage() {
  const int32_t last = top + PageRows() - 1;
  if (selection > last) selection = last;
  if (selection < top) selection = top;
  // The last page may hold fewer rows than its size, so the selection is also held to the last
  // row.
  selection = std::min(selection, int32_t(rows.size()) - 1);
}

void SListBoxCtrl::PageUp() {
  // On the first page there is nothing to scroll, so the selection jumps to the first row.
  if (top == 0) {
    if (selection > 0) selection = 0;
    return;
  }
  top = std::max(top - PageRows(), 0);
  KeepSelectionOnPage();
}

void SListBoxCtrl::PageDown() {
  const int32_t count = int32_t(rows.size());
  const int32_t page = PageRows();
  if (top + page < count) {
    // The last page is kept full: with 20 rows and a page of 8 the top goes from 0 to 8 and then
    // to 12, not 16. One more page down selects row 19. For an empty list the other branch gives
    // -1.
    top = std::min(top + page, std::max(count - page, 0));
    KeepSelectionOnPage();
  } else {
    selection = count - 1;
  }
}

void SListBoxCtrl::PlaySelectionSound() {
  if (clickSound == 0 || game == nullptr || !game->preferences.clickSoundIsEnabled) return;
  if (game->soundManager != nullptr)
    game->soundManager->PlaySound(game->clickSound.get(), kSoundLevel, false, false);
}

// Callers save the selection before moving it, so a move stopped at either end is silent and
// returns 0.
int32_t SListBoxCtrl::Changed(int32_t before) {
  if (selection == before) return 0;
  PlaySelectionSound();
  return id;
}

int32_t SListBoxCtrl::OnKeyDown(int32_t gameKey) {
  activated = 0;
  const int32_t before = selection;
  switch (gameKey) {
    case kKeyForward:
      MoveUp();
      return Changed(before);
    case kKeyBack:
      MoveDown();
      return Changed(before);
    case kKeyPageUp:
      PageUp();
      return Changed(before);
    case kKeyPageDown:
      PageDown();
      return Changed(before);
    // Returns the id although the selection stays the same; the activation flag lets the owner
    // tell this from a move.
    case kKeyUse:
      if (!HasValidSelection() || mayActivate == 0) return 0;
      activated = 1;
      return id;
    default:
      return 0;
  }
}

int32_t SListBoxCtrl::OnWheel(int32_t, int32_t, int32_t delta, bool) {
  activated = 0;
  const int32_t before = selection;
  // One row per event, however far the wheel turned.
  if (delta >= 120) {
    MoveUp();
  } else if (delta <= -120) {
    MoveDown();
  }
  return Changed(before);
}

int32_t SListBoxCtrl::RowAt(int32_t px, int32_t py) const {
  if (rowHeight <= 0 || !HitTest(px, py)) return -1;
  const int32_t onPage = (py - y) / rowHeight;
  const int32_t row = top + onPage;
  // With height 100 and rows of 24, a point 97 down falls in the fifth row, which would end at
  // 120, so it is refused.
  if (row < 0 || size_t(row) >= rows.size() || (onPage + 1) * rowHeight > height) return -1;
  return row;
}

// With touch action enabled, one press both selects and activates. Otherwise a press only selects,
// and pressing the selected row again returns 0, leaving activation to the release.
int32_t SListBoxCtrl::OnPointerDown(int32_t px, int32_t py) {
  activated = 0;
  const int32_t row = RowAt(px, py);
  if (row < 0) {
    if (deselectOutside != 0) selection = -1;
    return 0;
  }
  const bool touch = TouchActionIsEnabled();
  if (row != selection) {
    selection = row;
    PlaySelectionSound();
    if (touch && mayActivate != 0) activated = 1;
    return id;
  }
  if (touch && mayActivate != 0) {
    activated = 1;
    return id;
  }
  return 0;
}

int32_t SListBoxCtrl::OnPointerUp(int32_t px, int32_t py) {
  activated = 0;
  const int32_t row = RowAt(px, py);
  if (TouchActionIsEnabled() || row < 0) {
    if (deselectOutside != 0) selection = -1;
    return 0;
  }
  // The row under the release counts, even if the press was on another one; no sound is played
  // here.
  selection = row;
  if (mayActivate == 0) return 0;
  activated = 1;
  return id;
}

void SListBoxCtrl::DrawRow(int32_t row, int32_t rowY, int32_t textWidth, int32_t textOffset) {
  const SListBoxItem& item = rows[size_t(row)];
  const bool selected = row == selection;
  if (selected) {
    // The highlight is the text colour with red and blue exchanged, through 5-6-5 bits.
    const uint32_t highlight = alternativeColours != 0 ? selectedBottomColour : textColour;
    display->FillRect565(Rgb565::FromAbgr(highlight), x, rowY, width, rowHeight);
  }
  const uint32_t flags = centred != 0 ? SFont::kCentred : SFont::kSingleLine;
  const int32_t textY = rowY + textOffset;
  if (shadow != 0) {
    const int32_t s = font->GetOutlineSize();
    const int32_t down = centred != 0 ? 2 * s : s;
    font->SetColors(shadowColour, shadowColour);
    font->DrawTextInRect(x + s, textY + down, x + textWidth + s, textY + down + rowHeight, item.text.c_str(),
                         flags);
  }
  uint32_t top = textColour;
  uint32_t bottom = backgroundColour;
  if (alternativeColours != 0) {
    // A mark outranks the selection for the top colour, while the bottom colour follows the
    // selection alone.
    top = item.marked != 0 ? markedColour : selected ? selectedTopColour : textColour;
    bottom = selected ? selectedBottomColour : backgroundColour;
  } else if (selected) {
    // The selected text takes the background colour to stand out from the highlight; the top byte
    // is forced to 255 so that it is opaque whatever the background's alpha.
    top = backgroundColour | 0xFF000000u;
    bottom = textColour;
  }
  font->SetColors(top, bottom);
  font->DrawTextInRect(x, textY, x + textWidth, textY + rowHeight, item.text.c_str(), flags);
  if (sideColumn == 0) return;
  const int32_t columnX = x + width - sideColumnWidth;
  if (sidePictures != nullptr) {
    if (item.icon < 0 || item.icon >= sidePictureCount || sidePictures[item.icon] == nullptr) return;
    const SMediaObject* icon = sidePictures[item.icon];
    display->DrawKeyed(icon, columnX, rowY + (rowHeight - icon->GetHeight()) / 2);
  } else {
    // Uses the colours set for the main text, so the detail changes with the selection too.
    font->DrawTextInRect(columnX, textY, x + width, textY + rowHeight, item.detail.c_str(),
                         SFont::kSingleLine);
  }
}

void SListBoxCtrl::Draw() {
  if (drawBackground != 0) {
    if (backgroundPicture != nullptr)
      display->DrawTiled(backgroundPicture, x, y, width, height);
    else
      display->FillRect(backgroundColour, x, y, width, height);
  }
  if (drawFrame != 0) {
    constexpr int32_t kAllEdges = SGame::kEdgeTop | SGame::kEdgeLeft | SGame::kEdgeBottom | SGame::kEdgeRight;
    // The frame lies outside the list by the inset on each side: a width of 100 gives a frame 116
    // wide, and the rows keep the full area.
    game->DrawBorderSet(&game->borderSet8, x - kFrameInset, y - kFrameInset, width + 2 * kFrameInset,
                        height + 2 * kFrameInset, kAllEdges, 0, false);
  }
  const int32_t textWidth = sideColumn != 0 ? width - sideColumnWidth : width;
  // Centres the text in rows taller than a line: a row of 30 with line height 24 moves it down by
  // 3.
  const int32_t textOffset = (rowHeight - font->GetLineHeight()) / 2;
  for (int32_t row = top; row >= 0 && row < top + visibleRows && size_t(row) < rows.size(); ++row)
    DrawRow(row, y + (row - top) * rowHeight, textWidth, textOffset);
}
