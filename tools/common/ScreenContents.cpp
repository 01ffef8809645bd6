/*
 * Reports what the game is showing by reading its objects, not its pixels. Starting at the current
 * state it follows the chain of modal children and sorts the content of the visible controls into
 * texts, pictures and grid items. When the exploration state is the current one, its open dialogs
 * are included, and the view's records add the portrait and what is drawn in the player's cell and
 * the cell ahead. The result can then be written as one line of JSON, with names and texts escaped
 * to plain ASCII.
 */
#include "common/ScreenContents.h"

#include <sstream>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SEditCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SLabelValueCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SMessageButtonCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SScrollTextCtrl.h"
#include "Controls/SState.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"

namespace OrvaneTools {
namespace {

// A missing picture and a picture without a name both give an empty string.
std::string ScreenPictureName(const SMediaObject* picture) {
  return picture != nullptr && picture->name != nullptr ? picture->name : "";
}

// Image number 0 means no image here; a number past the end of the store is treated the same way.
std::string ScreenImageName(const SGame& game, uint16_t image) {
  const SMediaStore& store = game.mediaStore;
  return image != 0 && image < store.images.size() ? ScreenPictureName(store.images[image]) : "";
}

// Drops text made only of spaces and line breaks; other text is stored as it is, with its outer
// blanks.
void ScreenAddText(std::vector<std::string>& texts, const std::string& text) {
  if (text.find_first_not_of(" \r\n") != std::string::npos) texts.push_back(text);
}

void ScreenAddLines(std::vector<std::string>& texts, const DialogText& box) {
  for (const DialogText::Line& line : box.visibleLines) ScreenAddText(texts, line.text);
}

// The items a view record draws lying in a window cell.
std::vector<std::string> ScreenItemsDrawn(const SGame& game, const SStateGame& s, int32_t x, int32_t y) {
  std::vector<std::string> names;
  // The coordinates are tested before the index is formed, because a column past the edge would
  // land in the next row: in a window of 10 cells, x = 10, y = 2 gives index 30, which is cell (0,
  // 3).
  if (x < 0 || y < 0 || x >= s.windowSize || y >= s.windowSize) return names;
  const size_t at = size_t(y) * size_t(s.windowSize) + size_t(x);
  if (at >= s.viewCells.size()) return names;
  // Pile numbers index `pilePictures`, and 0 means that nothing lies in the cell.
  const uint16_t number = s.viewCells[at].pile;
  if (number == 0 || number >= s.pilePictures.size()) return names;
  for (uint16_t image : s.pilePictures[number].image)
    if (image != 0) names.push_back(ScreenImageName(game, image));
  return names;
}

std::string ScreenList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + ScreenContents::Quoted(items[i]);
  return out + "]";
}

}  // namespace

// Adds one window's own content; dialogs above it are left to the caller. A control is handled by
// the first type in the chain that fits, so where one of these classes derives from another, the
// derived one has to be tested first.
void ScreenContents::AddWindow(const SWindow& window) {
  // The body of a message box is read before the children, so its lines come ahead of the button
  // captions, and the loop below skips it.
  if (const auto* box = dynamic_cast<const SMessageBox*>(&window); box != nullptr && box->body != nullptr)
    ScreenAddLines(texts, *box->body);
  for (const SCtrl* control : window.children) {
    if (control == nullptr || !control->IsVisible()) continue;
    if (const auto* text = dynamic_cast<const DialogText*>(control)) {
      // A box's body is its own child too: its lines once.
      const auto* box = dynamic_cast<const SMessageBox*>(&window);
      if (box == nullptr || box->body != text) ScreenAddLines(texts, *text);
    } else if (const auto* label = dynamic_cast<const SLabelCtrl*>(control)) {
      ScreenAddText(texts, label->text);
    } else if (const auto* choice = dynamic_cast<const SChoiceCtrl*>(control)) {
      ScreenAddText(texts, choice->text);
    } else if (const auto* button = dynamic_cast<const SButtonCtrl*>(control)) {
      if (button->hasCaption != 0) ScreenAddText(texts, button->caption);
    } else if (const auto* boxButton = dynamic_cast<const SMessageButtonCtrl*>(control)) {
      ScreenAddText(texts, boxButton->caption);
    } else if (const auto* check = dynamic_cast<const SCheckBoxCtrl*>(control)) {
      ScreenAddText(texts, check->caption);
    } else if (const auto* edit = dynamic_cast<const SEditCtrl*>(control)) {
      ScreenAddText(texts, edit->text);
    } else if (const auto* panel = dynamic_cast<const STextPanelCtrl*>(control)) {
      ScreenAddText(texts, panel->title);
      // Only the page being shown is added. `page` is signed, so it is tested against zero before
      // it is converted for the comparison with the size.
      if (panel->page >= 0 && size_t(panel->page) < panel->pages.size())
        ScreenAddText(texts, panel->pages[size_t(panel->page)]);
    } else if (const auto* list = dynamic_cast<const SListBoxCtrl*>(control)) {
      // Takes all rows of the list, whether or not they are scrolled into view; the lines of a
      // scroll text below are treated the same way.
      for (const SListBoxItem& row : list->rows) ScreenAddText(texts, row.text);
    } else if (const auto* scroll = dynamic_cast<const SScrollTextCtrl*>(control)) {
      for (const std::string& line : scroll->lines) ScreenAddText(texts, line);
    } else if (const auto* pair = dynamic_cast<const SLabelValueCtrl*>(control)) {
      ScreenAddText(texts, pair->label);
      ScreenAddText(texts, pair->value);
    } else if (const auto* items = dynamic_cast<const SItemGridCtrl*>(control)) {
      for (const auto& cell : items->entries) {
        // Empty places are skipped, so a position in `grid` is not a position on the screen.
        if (cell == nullptr || cell->type == nullptr) continue;
        std::string name = cell->type->name.name != nullptr ? cell->type->name.name : "";
        // A stack shows its size after the name, as in "name x3"; a single item has the name
        // alone.
        if (cell->count > 1) name += " x" + std::to_string(cell->count);
        grid.push_back(name);
      }
    } else if (const auto* image = dynamic_cast<const SImageCtrl*>(control)) {
      // A picture without a name is still listed, as an empty string, so the list shows that
      // something is drawn.
      if (image->picture != nullptr) pictures.push_back(ScreenPictureName(image->picture));
    } else if (const auto* face = dynamic_cast<const SPortraitCtrl*>(control)) {
      if (face->picture != nullptr) pictures.push_back(ScreenPictureName(face->picture));
      if (face->overlay != nullptr) pictures.push_back(ScreenPictureName(face->overlay));
    }
  }
}

ScreenContents ScreenContents::Of(SGame& game) {
  ScreenContents screen;
  const SState* current = game.currentState;
  const SStateGame* exploration = game.stateGame.get();
  // Goes from the current state up through the modal children, so the texts of a window come
  // before those of the windows opened over it.
  for (const SWindow* window = current; window != nullptr; window = window->modalChild) {
    screen.AddWindow(*window);
    // The exploration state holds its dialog in a field of its own, outside the `modalChild` chain
    // followed here, so that dialog and its modal children are walked separately.
    if (window == exploration && exploration->activeDialog != nullptr)
      for (const SWindow* dialog = exploration->activeDialog; dialog != nullptr; dialog = dialog->modalChild)
        screen.AddWindow(*dialog);
  }
  // In other states the view's fields keep their initial values, even if an exploration state
  // exists behind them.
  if (exploration != nullptr && current == exploration) {
    const SStateGame& s = *exploration;
    screen.portrait = ScreenPictureName(s.portrait.picture);
    // The same number picks the picture in a side record and the step to the neighbouring cell, so
    // both tables must list the directions in one order.
    const int d = static_cast<int>(DirectionOfAngle(s.facing));
    const int32_t x = s.cellX, y = s.cellY;
    const size_t at = size_t(y) * size_t(s.windowSize) + size_t(x);
    // The first test guards the reads after it. Side number 0 means that there is no record for
    // the cell.
    if (at < s.viewCells.size() && s.viewCells[at].side != 0 &&
        s.viewCells[at].side < s.sidePool.records.size())
      screen.sideAhead = ScreenImageName(game, s.sidePool.records[s.viewCells[at].side].image[d]);
    const int32_t ax = x + SStateGame::kDirectionOffsets[d][0], ay = y + SStateGame::kDirectionOffsets[d][1];
    const size_t ahead = size_t(ay) * size_t(s.windowSize) + size_t(ax);
    // The cell ahead may lie outside the window. The index alone would not show it: with 10 cells
    // a row, ax = -1, ay = 3 gives 29, the last cell of row 2. The coordinates are therefore
    // tested too before the index is used.
    if (ax >= 0 && ay >= 0 && ax < s.windowSize && ay < s.windowSize && ahead < s.viewCells.size()) {
      const uint16_t centre = s.viewCells[ahead].centreObject;
      if (centre != 0 && centre < s.centrePool.records.size())
        for (uint16_t image : s.centrePool.records[centre].image)
          if (image != 0) screen.centreAhead.push_back(ScreenImageName(game, image));
    }
    // May be called with a cell outside the window; ScreenItemsDrawn answers an empty list for it.
    screen.itemsAhead = ScreenItemsDrawn(game, s, ax, ay);
    screen.itemsHere = ScreenItemsDrawn(game, s, x, y);
  }
  return screen;
}

std::string ScreenContents::Quoted(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    // A plain char may be signed; bytes from 0x80 up would then be negative, and the shift below
    // would give an index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The keys are written in a fixed order and appear even when their lists are empty. Since Quoted
// escapes line breaks, the result stays on one line.
std::string ScreenContents::Json() const {
  std::ostringstream out;
  out << "{\"texts\": " << ScreenList(texts) << ", \"pictures\": " << ScreenList(pictures)
      << ", \"grid\": " << ScreenList(grid) << ", \"portrait\": " << Quoted(portrait)
      << ", \"sideAhead\": " << Quoted(sideAhead) << ", \"centreAhead\": " << ScreenList(centreAhead)
      << ", \"itemsAhead\": " << ScreenList(itemsAhead) << ", \"itemsHere\": " << ScreenList(itemsHere)
      << "}";
  return out.str();
}

}  // namespace OrvaneTools
