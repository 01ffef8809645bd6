/*
 * Gives the quick lists their common frame: layout, tabs, paging, sorting and keys. A derived list
 * supplies a Look table, its own controls and Fill, which is expected to call Layout, HighlightTab
 * and UpdatePageButtons around filling the rows. Changing the tab, the sort or the screen ends in
 * Fill, so controls and rows are rebuilt together. Tabs are numbered from 1, while the button and
 * picture arrays start at 0.
 */
#include "Dialogs/SDialogTabbedList.h"

#include <cstdlib>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SSounds.h"

namespace {

constexpr int32_t kTabbedListNamedSoundLevel = 10;

}  // namespace

const Daxo::Image* SDialogTabbedList::CheckBoxPicture() {
  return Picture("controls/general/checkbox-off"_picture);
}

// Each new owner starts on the first tab.
void SDialogTabbedList::Attach(SGame* owner) {
  SWindow::Attach(owner);
  tab = 1;
}

// Goes through Fill and not Layout alone, because the number of visible rows depends on the new
// layout.
void SDialogTabbedList::Relayout() {
  Fill();
}

int32_t SDialogTabbedList::Update() {
  SWindow::Update();
  return 0;
}

void SDialogTabbedList::Layout() {
  const Look& look = GetLook();
  const int32_t code = ScreenLayoutCode({look.layoutSource, look.layoutLine});
  // Codes up to 26 share the wide form; higher ones get the tall form, which is the wide one with
  // some controls moved.
  if (code <= 26)
    LayoutWide();
  else
    LayoutTall();
}

void SDialogTabbedList::LayoutWide() {
  const Look& look = GetLook();
  const Rect view = Context().Exploration() != nullptr ? Context().Exploration()->GetViewRect() : Rect{};
  width = kWidth;
  height = kHeight;
  x = view.x + view.width - kWidth;
  y = view.y + view.height - kHeight;
  const int32_t t = font->GetTextHeight();

  background.CreateSized(this, look.background, x, y);
  for (int32_t i = 0; i < look.tabs; ++i) {
    // Buttons of 52 every 59 pixels leave gaps of 7. The eighth starts at 40 + 59 * 7 = 453 and
    // ends at 505, well inside the list's width.
    tabButtons[i].AddToWindowAt(this, x + 40 + 59 * i, y + 30, 52, 52, 0);
    tabButtons[i].SetupIconPair(Picture(look.tabPictures[i][0]), Picture(look.tabPictures[i][1]),
                                look.tabCommands[i], 0);
  }
  PlaceOwnControls(t);
  list.AddToWindowAt(this, x + 40, y + 92, 598, ListHeight(t), look.listCommand);
  list.Setup(0xff00141eu, look.listSecondColour, nullptr);
  list.drawBackground = 0;
  list.drawFrame = 0;
  list.rowHeight = font->GetLineHeight();

  auto button = [&](SButtonCtrl& b, int32_t by, const char* const(&pictures)[2], int32_t command) {
    b.AddToWindowAt(this, x + 688, by, 52, 52, 0);
    b.SetupIconPair(Picture(pictures[0]), Picture(pictures[1]), command, 0);
  };
  button(closeButton, y + 428, look.close, look.closeCommand);
  button(actionButton, y + 366, look.action, look.actionCommand);
  button(pageUpButton, y + 92, look.pageUp, look.pageUpCommand);
  button(pageDownButton, y + 164, look.pageDown, look.pageDownCommand);
}

// Changes positions and sizes in place after LayoutWide, which has already added the controls to
// the window. ArrangeTall comes last, so a derived list can line its controls up with the final
// positions.
void SDialogTabbedList::LayoutTall() {
  LayoutWide();
  // The tall screens get larger buttons and tabs a little higher and wider apart.
  for (int32_t i = 0; i < GetLook().tabs; ++i) {
    tabButtons[i].x = x + 40 + 63 * i;
    tabButtons[i].y = y + 25;
  }
  const int32_t listTop = y + 25 + 52 + 15;
  // With the list 598 wide from x + 40 this is x + 681, so a button of 72 ends at 753, inside the
  // width of 760.
  const int32_t closeX = list.x + list.width + 43;
  auto place = [](SCtrl& c, int32_t cx, int32_t cy, int32_t size) {
    c.x = cx;
    c.y = cy;
    c.width = size;
    c.height = size;
  };
  place(closeButton, closeX, y + 408, 72);
  place(actionButton, closeX, y + 408 - 92, 72);
  place(pageUpButton, closeX - 2, listTop, 76);
  place(pageDownButton, closeX - 2, listTop + 76 + 15, 76);
  ArrangeTall();
}

void SDialogTabbedList::HighlightTab() {
  for (int32_t i = 0; i < GetLook().tabs; ++i) {
    if (i + 1 == tab)
      tabButtons[i].state |= SCtrl::kHighlighted;
    else
      tabButtons[i].state &= ~SCtrl::kHighlighted;
  }
}

// With 30 rows and 12 visible, top 0 shows just the down button; at top 24 the sum 36 passes the
// end and just the up button remains. Call it after any change to the rows or the top.
void SDialogTabbedList::UpdatePageButtons() {
  Show(pageUpButton, list.top > 0);
  Show(pageDownButton, list.top + list.visibleRows < int32_t(list.rows.size()));
}

void SDialogTabbedList::SelectTab(int32_t newTab) {
  Context().Sounds().Play("bsnd_bookpage", kTabbedListNamedSoundLevel, false);
  tab = newTab;
  Fill();
}

// The preference must be set before Fill, because a list may read both the box's tick and the row
// order from it, as the spellbook does.
void SDialogTabbedList::ToggleSort() {
  sortBox.checked = sortBox.checked != 0 ? 0 : 1;
  SetSortPreference(sortBox.checked != 0);
  // Written at once, so the choice outlives a crash.
  Context().SavePreferences();
  Fill();
}

bool SDialogTabbedList::OnListCommand(int32_t command) {
  const Look& look = GetLook();
  if (command == look.pageUpCommand || command == look.pageDownCommand) {
    DialogParts::PlaySelectionClick(*this);
    if (command == look.pageUpCommand)
      list.PageUp();
    else
      list.PageDown();
    UpdatePageButtons();
    return true;
  }
  // The selection is not touched here; this answers with the click and brings the page buttons up
  // to date.
  if (command == look.listCommand) {
    DialogParts::PlaySelectionClick(*this);
    UpdatePageButtons();
    return true;
  }
  if (command == look.sortCommand) {
    DialogParts::PlaySelectionClick(*this);
    ToggleSort();
    return true;
  }
  return false;
}

// Left and right wrap round: with 8 tabs, right from 8 leads to 1 and left from 1 to 8. The action
// and close keys go through the virtual OnCommand, so the derived list handles them just like its
// buttons.
int32_t SDialogTabbedList::OnKeyDown(int32_t gameKey) {
  const Look& look = GetLook();
  switch (gameKey) {
    case kKeyStrafeLeft:
    case kKeyTurnLeft:
      SelectTab(tab <= 1 ? look.tabs : tab - 1);
      return 0;
    case kKeyStrafeRight:
    case kKeyTurnRight:
      SelectTab(tab >= look.tabs ? 1 : tab + 1);
      return 0;
    case kKeyUse:
      return OnCommand(look.actionCommand);
    case kKeyCancel:
      return OnCommand(look.closeCommand);
    default:
      if (gameKey == look.actionKey) return OnCommand(look.actionCommand);
      return SWindow::OnKeyDown(gameKey);
  }
}

// Counts as the action button when it hits the list and a row is selected; elsewhere the window
// handles it.
int32_t SDialogTabbedList::OnDoubleClick(int32_t px, int32_t py) {
  if (list.HitTest(px, py) && list.selection != -1) return OnCommand(GetLook().actionCommand);
  return SWindow::OnDoubleClick(px, py);
}

SItemEntry* SDialogTabbedList::ChosenInventoryEntry() const {
  if (!list.HasValidSelection()) return nullptr;
  const std::string& key = list.rows[size_t(list.selection)].key;
  if (key.empty()) return nullptr;
  // A key without digits reads as 0, which would name the first entry. Call this just for tabs
  // whose keys are inventory indices, as GetChosenItem makes sure.
  const long index = std::strtol(key.c_str(), nullptr, 10);
  if (index < 0) return nullptr;
  return Context().Player().GetInventoryEntry(int(index));
}
