/*
 * Lets the player store the current place in a mark slot or travel back to a stored one, with mode
 * choosing between the two. Layout fits the window to the screen shape, FillList turns the
 * player's slots into rows in the same order, and Apply uses the selected row as the slot index.
 * Confirming runs Apply and then asks the parent to close. Cancelling gives back what the spell
 * cost before it asks for the same. The list holds the selection and the scroll position, so the
 * page buttons are brought up to date after each command that may move them.
 */
#include "Dialogs/SDialogMarkRecall.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SMarkSlot.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Game/SWorldList.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"

namespace {

constexpr const char* kMarkTitle = "Choose where to remember this place";
constexpr const char* kRecallTitle = "Choose the place to return to";
constexpr const char* kMarked = "This place is remembered.";
constexpr const char* kRefused = "That place cannot be reached from here.";

// The dialog's size and the differences of one screen shape from the general terms.
struct MarkRecallShape {
  int32_t width, height;
  int32_t inset;         // the title from the panel's left, top and right
  int32_t listNarrower;  // than the title
  int32_t pageSize;      // 52 beside the list, 76 for the shapes that move them
  bool pagesBelow;       // page buttons under the list's right end, side by side
  bool pagesBesideLow;   // 76 buttons to the right of the list's bottom, one above the other
  int32_t listGap;       // from the list's bottom to the panel's
};

// Maps a screen layout code to its shape; a code without a case of its own gets the default one.
MarkRecallShape MarkShapeOf(int32_t code) {
  switch (code) {
    case 19:
    case 20:
      // The wide screens' list reaches down to the buttons' row, 20 above it.
      return {1100, 800, 40, 62, 52, false, false, 136};
    case 21:
    case 22:
      return {1060, 800, 40, 62, 52, false, false, 156};
    case 27:
      return {750, 820, 30, 0, 76, true, false, 156};
    case 28:
      return {980, 740, 40, 81, 76, false, true, 156};
    case 29:
      return {750, 770, 30, 0, 76, true, false, 156};
    case 30:
      return {790, 740, 30, 0, 76, true, false, 156};
    default:  // 23..26
      return {1060, 1000, 40, 62, 52, false, false, 156};
  }
}

void PlacePictureButton(SButtonCtrl& button, SWindow& window, int32_t x, int32_t y, int32_t w, int32_t h,
                        SMediaObject* const* set, int32_t command, int32_t hotkey) {
  button.AddToWindowAt(&window, x, y, w, h, 0);
  button.SetupIconSet(set, command, hotkey);
}

}  // namespace

// An exploration state set by the owner goes before the game's own. The result may still be null,
// so callers check it.
SExplorationHost* SDialogMarkRecall::Host() const {
  return exploration != nullptr ? exploration : Context().Exploration();
}

// Places every control afresh from the shape. It does not fill the list; Relayout does that
// afterwards.
void SDialogMarkRecall::Layout() {
  ClearChildren();
  drawBackground = 0;
  const MarkRecallShape s = MarkShapeOf(ScreenLayoutCode({"Dialogs/SDialogMarkRecall", 61}));
  const SGameContext context = Context();
  SControlPictures& pictures = context.Pictures();
  // The whole logical screen stands in when there is no exploration state or its view is still
  // empty, so the dialog is centred on something real.
  Rect view{0, 0, context.LogicalWidth(), context.LogicalHeight()};
  if (const SExplorationHost* host = Host()) {
    const Rect r = host->GetViewRect();
    if (r.width > 0 && r.height > 0) view = r;
  }
  width = s.width;
  height = s.height;
  x = view.x + (view.width - width) / 2;
  y = view.y + (view.height - height) / 2;
  const int32_t t = font != nullptr ? font->GetTextHeight() : 0;

  panel.AddToWindowAt(this, x, y, width, height, 0);
  panel.ninePatch = &pictures.scrollFrame;
  panel.keyed = 1;

  const int32_t titleWidth = width - 2 * s.inset;
  title.AddToWindowAt(this, x + s.inset, y + s.inset, titleWidth, t, 0);
  title.align = SLabelCtrl::kAlignCentre;
  title.topColour = 0xFF151C34u;
  title.bottomColour = 0xFF95C8E5u;
  title.SetText(mode != 0 ? kMarkTitle : kRecallTitle);

  const int32_t listX = x + s.inset;
  const int32_t listY = y + s.inset + t + 20;
  const int32_t listW = titleWidth - s.listNarrower;
  // Measured up from the panel's bottom, so the list takes whatever height the title leaves.
  const int32_t listBottom = y + height - s.listGap;
  list.AddToWindowAt(this, listX, listY, listW, listBottom - listY, kCommandSelection);
  list.Setup(0xFF151C34u, 0xFF8FDCF1u, nullptr);
  list.drawBackground = 0;
  list.drawFrame = 0;

  const int32_t p = s.pageSize;
  // The general case: both buttons right of the list, the lower one level with its bottom and the
  // upper one 10 above that.
  int32_t downX = listX + listW + 10, downY = listBottom - p, upX = downX, upY = downY - 10 - p;
  if (s.pagesBelow) {
    // Side by side under the list, the down button flush with its right end. The step of 91 is the
    // 76 wide button and a gap of 15.
    downX = listX + listW - p;
    downY = listBottom + 5;
    upX = downX - 91;
    upY = downY;
  } else if (s.pagesBesideLow) {
    downX = listX + listW + 5;
    downY = listBottom - p;
    upX = downX;
    upY = downY - 91;
  }
  PlacePictureButton(pageDownButton, *this, downX, downY, p, p, pictures.spellMoreDownButton,
                     kCommandPageDown, 0);
  PlacePictureButton(pageUpButton, *this, upX, upY, p, p, pictures.spellMoreUpButton, kCommandPageUp, 0);
  // Centres the two 96 wide buttons and the 10 between them; the second therefore starts 106 after
  // the first.
  const int32_t buttonsX = x + (width - (2 * 96 + 10)) / 2;
  const int32_t buttonsY = y + height - 116;
  PlacePictureButton(okButton, *this, buttonsX, buttonsY, 96, 76, pictures.bookOkButton, kCommandOk, 7);
  PlacePictureButton(cancelButton, *this, buttonsX + 106, buttonsY, 96, 76, pictures.cancelButton,
                     kCommandClose, 10);
}

// Makes one row for each slot, empty ones included, so that a row number is also a slot index,
// which Apply relies on.
void SDialogMarkRecall::FillList(bool keepSelection) {
  // Read before the list is cleared.
  const int32_t before = list.selection;
  list.Clear();
  const SPlayer& player = Context().Player();
  // The shipped worlds' titles are what their packages call them.
  const SDungeonWorld* mainWorld = Context().Worlds().FindWorld(kMainWorldId);
  const SDungeonWorld* isleWorld = Context().Worlds().FindWorld(kIsleWorldId);
  const std::string* mainTitle = mainWorld != nullptr ? &mainWorld->title : nullptr;
  const std::string* isleTitle = isleWorld != nullptr ? &isleWorld->title : nullptr;
  char row[512];
  // Numbers count from 1 on screen and from 0 in the row's value. Slot 2 shows "3. -" while empty,
  // and in the isle world "3. Isle, " and the map's title. The match is on the stored world name
  // against the world's present title. A row too long for the buffer is cut, not overrun.
  for (size_t i = 0; i < player.marks.size(); ++i) {
    const SMarkSlot& slot = *player.marks[i];
    const unsigned n = static_cast<unsigned>(i + 1);
    if (slot.worldId.empty())
      std::snprintf(row, sizeof(row), "%u. -", n);
    else if (mainTitle != nullptr && slot.worldName == *mainTitle)
      std::snprintf(row, sizeof(row), "%u. %s", n, slot.mapTitle.c_str());
    else if (isleTitle != nullptr && slot.worldName == *isleTitle)
      std::snprintf(row, sizeof(row), "%u. %s, %s", n, kIsleShortTitle, slot.mapTitle.c_str());
    else
      std::snprintf(row, sizeof(row), "%u. %s, %s", n, slot.worldName.c_str(), slot.mapTitle.c_str());
    list.AddValueItem(static_cast<int32_t>(i), row);
  }
  list.Refresh(false);
  // The old selection is put back only if that row still exists.
  if (keepSelection && before >= 0 && size_t(before) < list.rows.size()) list.SetSelection(before);
}

// With 10 rows and 6 visible, top 0 shows the down button alone; at top 4 the last row is in view
// (4 + 6 = 10) and the up button alone remains.
int32_t SDialogMarkRecall::UpdatePageButtons() {
  const int32_t rows = static_cast<int32_t>(list.rows.size());
  Show(pageUpButton, list.top > 0);
  Show(pageDownButton, list.top + list.visibleRows < rows);
  return rows;
}

// Needs a valid selection: a row outside the slots is a fatal error, not a refusal. Without an
// exploration state nothing happens.
void SDialogMarkRecall::Apply() {
  SPlayer& player = Context().Player();
  const int32_t s = list.selection;
  if (s < 0 || size_t(s) >= player.marks.size())
    FATAL_ERROR_DETAIL("Game/SPlayer", 5876, "Mark slot %d of %zu", s, player.marks.size());
  SExplorationHost* host = Host();
  if (host == nullptr) return;
  if (mode != 0) {
    if (host->world == nullptr || host->map == nullptr) return;
    // The window cell, as the recall's move takes it: map coordinates would land a surface tile's
    // recall a draw distance off.
    player.SetMark(s, *host->world, *host->map, host->cellX, host->cellY,
                   static_cast<uint8_t>(host->facing / 90));
    // Shows the slot's new place in its row while the selection stays on it.
    FillList(true);
    host->QueueMessage(kMarked, 1, nullptr);
    return;
  }
  const SMarkSlot& slot = *player.marks[size_t(s)];
  // An empty slot leads nowhere: nothing is queued and no message is given.
  if (slot.worldId.empty()) return;
  SDungeonWorld* world = Context().Worlds().FindWorld(slot.worldId.c_str());
  SDungeonMap* map = world != nullptr ? world->FindMap(slot.mapName.c_str()) : nullptr;
  // The mark's window cell as a cell of its map: a mark that no cell answers (one an earlier save kept
  // from another draw distance) would leave the party off the map.
  const int32_t corner = map != nullptr && map->IsSurfaceTile() ? Context().ViewRadius() : 0;
  if (map == nullptr || !map->HoldsCell(slot.x - corner, slot.y - corner)) {
    host->QueueMessage(kRefused, 1, nullptr);
    return;
  }
  // The teleport takes the stored window cell as it is; the shifted one serves the check above
  // alone.
  host->QueueTeleport(world, map, slot.x, slot.y, slot.facing, 1);
}

void SDialogMarkRecall::Relayout() {
  const int32_t selected = list.selection;
  Layout();
  // FillList takes the selection to keep from the list itself, so it is put back there after
  // Layout has set the list up again.
  list.selection = selected;
  FillList(true);
  UpdatePageButtons();
}

int32_t SDialogMarkRecall::OnCommand(int32_t command) {
  switch (command) {
    case kCommandOk:
      DialogParts::PlayClick(*this, true);
      Apply();
      // Calls the parent's command and not this dialog's own, whose close case would refund a
      // spell that has been used.
      return parent != nullptr ? parent->OnCommand(kCommandClose) : 0;
    case kCommandClose: {
      DialogParts::PlayClick(*this, true);
      SGameContext context = Context();
      // Undoes the cast: the mana comes back, and the practice point for the spell's school is
      // taken off. Nothing is returned when the cast was not paid with mana.
      if (context.LastCastPaidWithMana() != 0) {
        const SSpell* spell =
            SGameContext::Spells(*game).Find(mode != 0 ? "base_spellmark" : "base_spellrecall");
        if (spell != nullptr) {
          SPlayer& player = context.Player();
          player.AddMana(spell->GetManaCost(*game), false);
          const int32_t skill = SGameContext::Spells(*game).GetCategorySkill(spell->school);
          // Schools without a skill in range are passed over, and a count of 0 is left alone so
          // that it cannot go below zero.
          if (skill >= 1 && skill <= SPlayer::kSkillCount && player.practice[skill] > 0)
            --player.practice[skill];
        }
      }
      return parent != nullptr ? parent->OnCommand(kCommandClose) : 0;
    }
    case kCommandSelection:
      DialogParts::PlayClick(*this, false);
      // Moving the selection may scroll the list, so the page buttons are checked here too.
      UpdatePageButtons();
      return 0;
    case kCommandPageUp:
      DialogParts::PlayClick(*this, false);
      list.PageUp();
      UpdatePageButtons();
      return 0;
    case kCommandPageDown:
      DialogParts::PlayClick(*this, false);
      list.PageDown();
      UpdatePageButtons();
      return 0;
    default:
      return 0;
  }
}

int32_t SDialogMarkRecall::OnDoubleClick(int32_t px, int32_t py) {
  // A double click counts as OK only on the list and with a row selected, which spares Apply its
  // fatal error. Elsewhere the window's usual handling applies.
  if (list.HitTest(px, py) && list.HasValidSelection()) return OnCommand(kCommandOk);
  return SWindow::OnDoubleClick(px, py);
}
