/*
 * Shows the save slots as pages of rows and loads, writes or deletes the selected one. Entering
 * reads every slot into memory, then builds the controls for the current screen layout and selects
 * the first row. currentPage and selectedRow together name a slot, so the page must be set before
 * a row is selected or filled. Questions and notices run through one message box: the prompt is
 * shown, pendingPrompt records its kind, and the next command is taken as its answer. Command
 * handlers return 0 to stay or a state code to leave the screen.
 */
#include "States/SStateLoadSave.h"

#include <algorithm>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"
#include "Game/SWindowHost.h"
#include "States/SStateMain.h"

namespace {

// SelectRow swaps the light and dark colours, so the selected row has dark text on a light fill.
constexpr uint32_t kLoadSaveLight = 0xFFC8C8C8u;
constexpr uint32_t kDark = 0xFF161616u;
constexpr uint32_t kLoadSaveRowFill = 0xA0000000u;
constexpr int32_t kThumbWidth = 256;
constexpr int32_t kThumbHeight = 144;

// One screen layout's picture and geometry. The position and width describe the column of rows,
// which the buttons below also align to.
struct LoadSaveArrangement {
  const char* background;
  int32_t rows;
  // Rows times pages gives 20 places for 4 x 5 and 5 x 4 but 21 for 3 x 7; a place past kSlots is
  // hidden by FillRow.
  int32_t pages;
  // When set, the 900-wide column is centred, left is ignored and the open-folder button is added.
  bool common;
  int32_t left;  // own arrangements
  int32_t titleY;
  int32_t rowsTop;
  int32_t rowWidth;
};

// Screen layout codes 19 to 30.
const LoadSaveArrangement kArrangements[12] = {
    {"controls/inventory/background16x9"_picture, 4, 5, true, 0, 40, 120, 900},
    {"controls/inventory/background16x10"_picture, 4, 5, true, 0, 40, 120, 900},
    {"controls/inventory/background3x4"_picture, 5, 4, false, 60, 170, 250, 900},
    {"controls/inventory/background4x3"_picture, 4, 5, true, 0, 40, 120, 900},
    {"controls/inventory/background16x9"_picture, 4, 5, true, 0, 40, 120, 900},
    {"controls/inventory/background9x16"_picture, 5, 4, false, 60, 320, 400, 900},
    {"controls/inventory/background16x10"_picture, 4, 5, true, 0, 40, 120, 900},
    {"controls/inventory/background10x16"_picture, 5, 4, false, 60, 220, 300, 900},
    {"controls/inventory/backgroundI9x16"_picture, 5, 4, false, 0, 40, 120, 750},
    {"controls/inventory/backgroundI16x9"_picture, 3, 7, false, 60, 10, 70, 900},
    {"controls/inventory/backgroundI9x16"_picture, 5, 4, false, 0, 40, 120, 750},
    {"controls/inventory/backgroundI16x9"_picture, 3, 7, false, 60, 10, 70, 900},
};

}  // namespace

SStateLoadSave::SStateLoadSave() = default;

// Leaving again after a normal Leave does no harm, because releasing an empty slot changes
// nothing.
SStateLoadSave::~SStateLoadSave() {
  SStateLoadSave::Leave();
}

// ---- Entering and leaving

int32_t SStateLoadSave::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  // Any nonzero first parameter opens the screen for loading, zero for saving.
  loadMode = p1 != 0 ? 1 : 0;
  pendingPrompt = kPromptNone;
  promptSlot = -1;
  messageBox.Attach(game);
  // Slots are read before the layout is built, since building it already fills the rows from them.
  for (int32_t i = 0; i < kSlots; ++i) ReadSlot(i);
  BuildLayout();
  SelectRow(0);
  return 0;
}

void SStateLoadSave::Leave() {
  for (int32_t i = 0; i < kSlots; ++i) ReleaseSlot(i);
  suspended = 0;
  ClearChildren();
}

// The driver is given the pixel address, so its texture must go before the buffer is freed. A
// row's image control may still point at this buffer; FillRow has to run for a visible slot before
// the next drawing.
void SStateLoadSave::ReleaseSlot(int32_t index) {
  std::vector<uint16_t>& pixels = thumbnails[index];
  if (!pixels.empty() && game != nullptr && game->display != nullptr && game->display->driver != nullptr)
    game->display->driver->ReleaseBitmapTexture(pixels.data());
  pixels.clear();
  pixels.shrink_to_fit();
  slotInfos[index].reset();
}

// Index 0 is slot 1 for the save manager. A slot without information counts as empty, while one
// without a picture keeps its texts and has no pixels.
void SStateLoadSave::ReadSlot(int32_t index) {
  ReleaseSlot(index);
  slotInfos[index] = game->saveManager.ReadSlotInfo(index + 1);
  const SSaveSlotInfo* info = slotInfos[index].get();
  if (info == nullptr || info->thumbnailPixels == nullptr) return;
  // The record's bytes may lie at any address: the pixels are copied out as little-endian words.
  const size_t count = size_t(info->thumbnailWidth) * info->thumbnailHeight;
  std::vector<uint16_t>& pixels = thumbnails[index];
  pixels.resize(count);
  // Bytes 0x34, 0x12 become 0x1234 on any host byte order.
  for (size_t i = 0; i < count; ++i)
    pixels[i] = uint16_t(info->thumbnailPixels[2 * i] | info->thumbnailPixels[2 * i + 1] << 8);
}

// The number of rows per page may change with the layout, so the old page and row lose their
// meaning and selection restarts at the top. An open question is unaffected, because promptSlot
// holds the slot itself.
void SStateLoadSave::Relayout() {
  currentPage = 0;
  BuildLayout();
  SelectRow(0);
  if (modalChild != nullptr) modalChild->Relayout();
}

// ---- Layout

void SStateLoadSave::BuildLayout() {
  // The controls are members and are added again below, so the old child list and the hover
  // pointer into it go first.
  ClearChildren();
  hoveredControl = nullptr;
  const int32_t code = ScreenLayoutCode({"States/SStateLoadSave", 87});
  // The table starts at code 19, so code 27 uses entry 8; the code must lie within 19..30.
  const LoadSaveArrangement& layout = kArrangements[code - 19];
  const SGameContext context(game);
  x = 0;
  y = 0;
  width = context.LogicalWidth();
  height = context.LogicalHeight();
  drawBackground = 1;
  backgroundImage = Picture(layout.background);
  rowsPerPage = layout.rows;
  pageCount = layout.pages;
  // Keeps a page left from an earlier visit within range for the new page count.
  currentPage = std::clamp(currentPage, 0, pageCount - 1);
  // On a logical width of 1920 the common column starts at 510.
  const int32_t left = layout.common ? (width - 900) / 2 : layout.left;
  LayoutRows(left, layout.titleY, layout.rowsTop, layout.rowWidth, layout.common);
  RefreshPage();
}

// Places the controls without filling them from the slots. rowsPerPage must already be set, and
// RefreshPage and SelectRow follow to supply contents and selection.
void SStateLoadSave::LayoutRows(int32_t left, int32_t titleY, int32_t rowsTop, int32_t rowWidth,
                                bool openFolder) {
  const SGameContext context(game);
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  // A row holds the 144-pixel thumbnail with 8 pixels around it, or three text lines if those are
  // taller. With th = 60 and lh = 60 it becomes 196, and m = 18 centres the thumbnail vertically.
  const int32_t rowHeight = std::max(160, th + 2 * lh + 16);
  const int32_t m = (rowHeight - 160) / 2;

  titleLabel.AddToWindowAt(this, left, titleY, 1000, th, 0);
  for (int32_t r = 0; r < rowsPerPage; ++r) {
    const int32_t frameY = rowsTop + r * (rowHeight + 10);
    SFrameCtrl& frame = rowFrames[r];
    frame.AddToWindowAt(this, left, frameY, rowWidth, rowHeight, 0);
    frame.borderSet = &context.Pictures().stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = kLoadSaveRowFill;
    SImageCtrl& thumb = rowThumbnails[r];
    thumb.AddToWindowAt(this, left + 8 + m, frameY + 8 + m, kThumbWidth, kThumbHeight, 0);
    thumb.keepAspect = 1;
    SLabelCtrl& label = rowLabels[r];
    // The text starts 10 pixels right of the thumbnail. In a 900-wide row with m = 0 it spans 274
    // to 892, leaving the same 8-pixel margin at the right.
    label.AddToWindowAt(this, thumb.x + 266, frameY + 8, rowWidth - kThumbWidth - 26, rowHeight - 16, 0);
    label.align = SLabelCtrl::kAlignLeft | SLabelCtrl::kAlignMiddle;
    label.topColour = kLoadSaveLight;
    label.bottomColour = kDark;
  }
  // FillRow and SelectRow stop at rowsPerPage, so the spare row controls are hidden here.
  for (int32_t r = rowsPerPage; r < kMaxRows; ++r) {
    Show(rowFrames[r], false);
    Show(rowThumbnails[r], false);
    Show(rowLabels[r], false);
  }
  const int32_t bottom = rowsTop + rowsPerPage * (rowHeight + 10) - 10 + 10;

  // OK and Exit are 96 wide with 10 between them, 202 in all, centred as a pair.
  okButton.AddToWindowAt(this, (width - 202) / 2, height - 107, 96, 76, kOk);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kOk, 7);
  exitButton.AddToWindowAt(this, okButton.x + 106, okButton.y, 96, 76, kExit);
  exitButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                           Picture("controls/inventory/exitp"_picture), kExit, 10);
  // Starting place only; on most layouts SelectRow moves the button beside the selected row.
  deleteButton.AddToWindowAt(this, left + 8, bottom, 96, 76, kDelete);
  deleteButton.SetupIconPair(Picture("controls/general/cancel"_picture),
                             Picture("controls/general/cancelp"_picture), kDelete, 0);
  // Deleting gets no hotkey of its own.
  deleteButton.hotkeys.clear();
  nextPageButton.AddToWindowAt(this, left + rowWidth - 60, bottom, 52, 52, kNextPage);
  // The 17 here and the 16 below are the same key codes that OnKeyDown handles itself on the last
  // and first page.
  nextPageButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                               Picture("controls/inventory/moredownp"_picture), kNextPage, 17);
  previousPageButton.AddToWindowAt(this, nextPageButton.x - 62, bottom, 52, 52, kPreviousPage);
  previousPageButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                                   Picture("controls/inventory/moreupp"_picture), kPreviousPage, 16);
  if (openFolder) {
    // 668 + 232 makes the button end flush with the 900-wide column.
    openFolderButton.AddToWindowAt(this, left + 668, titleY, 232, 52, kOpenFolder);
    openFolderButton.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                                          Picture("controls/general/stonebuttonp"_picture),
                                          kOpenFolderCaption, kOpenFolder, 0);
    openFolderButton.hotkeys.clear();
    openFolderButton.normalTopColour = kLoadSaveLight;
    openFolderButton.normalBottomColour = 0xFF585858u;
    openFolderButton.pressedTopColour = 0xFFFFFFFFu;
    openFolderButton.pressedBottomColour = 0xFF585858u;
  }
}

// Shows the slot behind a row in one of three ways: hidden when past the last slot, a caption
// alone when empty, otherwise thumbnail and three text lines. Selection colours are left to
// SelectRow.
void SStateLoadSave::FillRow(int32_t row) {
  const int32_t index = SlotIndex(row);
  SFrameCtrl& frame = rowFrames[row];
  SImageCtrl& thumb = rowThumbnails[row];
  SLabelCtrl& label = rowLabels[row];
  const bool shown = index < kSlots;
  Show(frame, shown);
  Show(thumb, shown);
  Show(label, shown);
  if (!shown) return;
  const SSaveSlotInfo* info = slotInfos[index].get();
  if (info == nullptr) {
    // Drops the pointer to pixels that ReleaseSlot may already have freed.
    thumb.thumbnail = nullptr;
    Show(thumb, false);
    label.SetText(kEmptySlot);
    return;
  }
  const std::vector<uint16_t>& pixels = thumbnails[index];
  thumb.image = nullptr;
  thumb.picture = nullptr;
  thumb.thumbnail = pixels.empty() ? nullptr : pixels.data();
  thumb.thumbnailWidth = info->thumbnailWidth;
  thumb.thumbnailHeight = info->thumbnailHeight;
  thumb.drawWidth = info->thumbnailWidth;
  thumb.drawHeight = info->thumbnailHeight;
  thumb.UpdatePlacement();
  std::string text;
  String::Format(text, "%s\r%s\r%s", info->playerName.c_str(), info->mapTitle.c_str(),
                 info->timeText.c_str());
  label.SetTextString(text);
}

// Colours the rows and decides which buttons apply. In load mode an empty slot offers neither OK
// nor Delete; in save mode it offers OK only. A negative row means no selection and hides both.
void SStateLoadSave::SelectRow(int32_t row) {
  selectedRow = row;
  for (int32_t r = 0; r < rowsPerPage; ++r) {
    const bool selected = r == row;
    rowFrames[r].fillColour = selected ? kLoadSaveLight : kLoadSaveRowFill;
    rowThumbnails[r].fill = 1;
    const uint8_t level = selected ? 0xC8 : 0;
    rowThumbnails[r].fillRed = rowThumbnails[r].fillGreen = rowThumbnails[r].fillBlue = level;
    rowLabels[r].topColour = selected ? kDark : kLoadSaveLight;
    rowLabels[r].bottomColour = selected ? kLoadSaveLight : 0xFF000000u;
  }
  const int32_t index = row >= 0 ? SlotIndex(row) : -1;
  const bool hasSave = index >= 0 && index < kSlots && slotInfos[index] != nullptr;
  if (row < 0 || (loadMode != 0 && !hasSave)) {
    Show(okButton, false);
    Show(deleteButton, false);
    return;
  }
  Show(okButton, true);
  Show(deleteButton, hasSave);
  const int32_t code = SGameContext(game).ScreenLayoutCode();
  // Delete goes 15 pixels right of the row and is centred on it, 42 down in a 160-high row.
  // Layouts 27 and 29 keep it below the list.
  if (hasSave && code != 27 && code != 29) {
    const SFrameCtrl& frame = rowFrames[row];
    deleteButton.x = frame.x + frame.width + 15;
    deleteButton.y = frame.y + (frame.height - 76) / 2;
  }
}

// Slot numbers start at 1: page 1 with 4 rows reads 5 - 8. The upper number is capped at kSlots
// for a last page that is not full.
void SStateLoadSave::SetTitle() {
  const uint32_t first = uint32_t(currentPage * rowsPerPage + 1);
  const uint32_t last = uint32_t(std::min((currentPage + 1) * rowsPerPage, kSlots));
  std::string text;
  String::Format(text, "%s (slots %u - %u)", loadMode != 0 ? kLoadTitle : kSaveTitle, first, last);
  titleLabel.align = SLabelCtrl::kAlignLeft;
  titleLabel.topColour = kLoadSaveLight;
  titleLabel.bottomColour = kDark;
  titleLabel.SetTextString(text);
}

// Leaves the selection alone, so a caller that changes the page also calls SelectRow.
void SStateLoadSave::RefreshPage() {
  Show(previousPageButton, currentPage > 0);
  Show(nextPageButton, currentPage < pageCount - 1);
  for (int32_t r = 0; r < rowsPerPage; ++r) FillRow(r);
  SetTitle();
}

// ---- Boxes and sounds

void SStateLoadSave::ShowPrompt(const char* text, int32_t buttons) {
  // Callers set pendingPrompt after this; without it the answer would be handled as an ordinary
  // command. Passing 0 for the buttons is used for the loading notice, which expects no answer.
  game->ShowMessageBox(text, buttons, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

// Clears promptSlot as well, so a caller that needs the slot must copy it first.
void SStateLoadSave::CloseBox() {
  pendingPrompt = kPromptNone;
  promptSlot = -1;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

// Picks the result click for OK and Exit and the plain click otherwise; a missing sound system or
// sound is simply silent.
void SStateLoadSave::PlaySound(bool closing) {
  SSoundManager* sound = SGameContext(game).Sound();
  SSound* entry = closing ? game->resultClickSound.get() : game->clickSound.get();
  if (game->preferences.clickSoundIsEnabled && sound != nullptr && entry != nullptr)
    sound->PlaySound(entry, 8, false, false);
}

// ---- Commands

int32_t SStateLoadSave::OnCommand(int32_t command) {
  // While a prompt is pending, every command counts as its answer and never reaches the button
  // commands below.
  switch (pendingPrompt) {
    case kPromptOverwrite: {
      const int32_t slot = promptSlot;
      CloseBox();
      if (command == SMessageBox::kYes && slot >= 0) {
        // The answer belongs to the slot asked about, wherever a relayout has moved the page.
        currentPage = slot / rowsPerPage;
        // Slot 7 with 3 rows per page is page 2, row 1.
        selectedRow = slot % rowsPerPage;
        RefreshPage();
        SelectRow(selectedRow);
        SaveSelected();
      }
      return 0;
    }
    case kPromptDelete: {
      const int32_t slot = promptSlot;
      CloseBox();
      if (command == SMessageBox::kYes && slot >= 0) {
        currentPage = slot / rowsPerPage;
        selectedRow = slot % rowsPerPage;
        RefreshPage();
        DeleteSelected();
      }
      return 0;
    }
    case kPromptSaved:
      // Any answer to the saved notice leaves the screen; Enter resets the prompt on the next
      // visit.
      return SGameContext::kStateBack;
    case kPromptLoadFailed:
    case kPromptSaveFailed:
      CloseBox();
      return 0;
    default:
      break;
  }
  switch (command) {
    case kExit:
      PlaySound(true);
      return SGameContext::kStateBack;
    case kOk:
      PlaySound(true);
      if (loadMode != 0) return LoadSelected();
      AskOverwrite();
      return 0;
    case kDelete:
      PlaySound(false);
      AskDelete();
      return 0;
    case kPreviousPage:
    case kNextPage:
      PlaySound(false);
      // A page command at either end is clamped and leaves the page unchanged, though the first
      // row is still selected.
      currentPage = std::clamp(currentPage + (command == kNextPage ? 1 : -1), 0, pageCount - 1);
      SelectRow(0);
      RefreshPage();
      return 0;
    case kOpenFolder:
      if (SWindowHost* host = SGameContext(game).WindowHost()) host->ShellExplore(game->userDataFolder);
      return 0;
    default:
      return 0;
  }
}

// Returns the game state on success. On failure the screen stays, with the reason in a box and the
// music updated again.
int32_t SStateLoadSave::LoadSelected() {
  if (selectedRow < 0) return 0;
  const int32_t index = SlotIndex(selectedRow);
  ShowPrompt(kLoadingText, 0);
  // Drawn explicitly, because the load that follows runs before this method returns and the notice
  // would otherwise not appear.
  game->Render();
  SExplorationHost* exploration = game->Exploration();
  if (exploration != nullptr) exploration->StopMusic();
  // Cleared so a failure message cannot name a world from an earlier attempt.
  game->missingWorldName.clear();
  if (game->saveManager.LoadFromSlot(uint32_t(index + 1))) {
    modalChild = nullptr;
    hoveredControl = nullptr;
    entryParams[0] = 0;
    return SGame::kStateGame;
  }
  const bool worldMissing = game->saveManager.lastRefusal == SSaveManager::LoadRefusal::kMissingWorld;
  ShowPrompt(SStateMain::LoadFailureText(game->missingWorldName, worldMissing).c_str(), SMessageBox::kOk);
  pendingPrompt = kPromptLoadFailed;
  if (exploration != nullptr) exploration->UpdateMusic();
  return 0;
}

// Asks only if the slot is in use and the confirmation preference is on; otherwise it saves at
// once.
void SStateLoadSave::AskOverwrite() {
  if (selectedRow < 0) return;
  const int32_t index = SlotIndex(selectedRow);
  if (slotInfos[index] != nullptr && game->preferences.saveOverwriteConfirmationIsEnabled) {
    ShowPrompt(kOverwriteQuestion, SMessageBox::kYes | SMessageBox::kNo);
    pendingPrompt = kPromptOverwrite;
    promptSlot = index;
    return;
  }
  SaveSelected();
}

void SStateLoadSave::SaveSelected() {
  const int32_t index = SlotIndex(selectedRow);
  // The old thumbnail goes first, then the slot is read back whether or not the write succeeded,
  // so the row shows what is really stored.
  ReleaseSlot(index);
  // A failed write keeps the old file and says so; the screen stays.
  const bool saved = game->saveManager.SaveToSlot(uint32_t(index + 1));
  ReadSlot(index);
  FillRow(selectedRow);
  // Selecting again updates the Delete button, since a formerly empty slot may now hold a save.
  SelectRow(selectedRow);
  if (saved) {
    ShowPrompt(kSavedText, SMessageBox::kOk);
    pendingPrompt = kPromptSaved;
  } else {
    ShowPrompt(kSaveFailedText, SMessageBox::kOk);
    pendingPrompt = kPromptSaveFailed;
  }
}

void SStateLoadSave::AskDelete() {
  if (selectedRow < 0) return;
  ShowPrompt(kDeleteQuestion, SMessageBox::kYes | SMessageBox::kNo);
  pendingPrompt = kPromptDelete;
  // Remembers the slot rather than the row, as a relayout can change the page while the question
  // is open.
  promptSlot = SlotIndex(selectedRow);
}

// Filling and selecting the row again shows it as empty and hides Delete, and in load mode OK too.
void SStateLoadSave::DeleteSelected() {
  const int32_t index = SlotIndex(selectedRow);
  ReleaseSlot(index);
  game->saveManager.DeleteSlot(uint32_t(index + 1));
  FillRow(selectedRow);
  SelectRow(selectedRow);
}

// ---- Input

int32_t SStateLoadSave::LastSelectableRow() const {
  // The last page may have fewer slots than rows: were kSlots 20 with 3 rows, page 6 would end at
  // 19 - 18 = row 1.
  return currentPage == pageCount - 1 ? (kSlots - 1) - rowsPerPage * currentPage : rowsPerPage - 1;
}

// From the top row it continues at the bottom of the previous page, which is always full, so
// rowsPerPage - 1 is a valid row there. At the very first slot nothing moves and no sound plays.
void SStateLoadSave::MoveUp() {
  if (selectedRow < 0) {
    PlaySound(false);
    SelectRow(0);
  } else if (selectedRow > 0) {
    PlaySound(false);
    SelectRow(selectedRow - 1);
  } else if (currentPage > 0) {
    PlaySound(false);
    --currentPage;
    SelectRow(rowsPerPage - 1);
  }
  RefreshPage();
}

// Mirror of MoveUp: past the last selectable row it goes to the top of the next page, and it stops
// at the last slot.
void SStateLoadSave::MoveDown() {
  if (selectedRow < 0) {
    PlaySound(false);
    SelectRow(0);
  } else if (selectedRow < LastSelectableRow()) {
    PlaySound(false);
    SelectRow(selectedRow + 1);
  } else if (currentPage < pageCount - 1) {
    PlaySound(false);
    ++currentPage;
    SelectRow(0);
  }
  RefreshPage();
}

int32_t SStateLoadSave::OnKeyDown(int32_t gameKey) {
  // An open box gets the keys, so the list cannot move behind it.
  if (modalChild != nullptr) return SWindow::OnKeyDown(gameKey);
  switch (gameKey) {
    case 1:
      MoveUp();
      return 0;
    case 2:
      MoveDown();
      return 0;
    case 16:
      // On the first page there is nothing to page back to, so the key jumps to the first row; on
      // other pages it goes on to the window. Key 17 does the same towards the last slot.
      if (currentPage != 0) break;
      PlaySound(false);
      SelectRow(0);
      RefreshPage();
      return 0;
    case 17:
      if (currentPage != pageCount - 1) break;
      PlaySound(false);
      SelectRow((kSlots - 1) - rowsPerPage * currentPage);
      RefreshPage();
      return 0;
    default:
      break;
  }
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateLoadSave::OnRawKeyDown(int32_t) {
  return 0;
}

// Right and bottom edges are exclusive, and a point in the 10-pixel gap between rows gives -1.
// Stopping at kSlots keeps hidden rows from being hit.
int32_t SStateLoadSave::RowAt(int32_t px, int32_t py) const {
  for (int32_t r = 0; r < rowsPerPage && SlotIndex(r) < kSlots; ++r) {
    const SFrameCtrl& frame = rowFrames[r];
    if (px >= frame.x && px < frame.x + frame.width && py >= frame.y && py < frame.y + frame.height) return r;
  }
  return -1;
}

// The press is still passed on after selecting, so buttons and the message box receive it.
int32_t SStateLoadSave::OnPointerDown(int32_t px, int32_t py) {
  if (modalChild == nullptr) {
    const int32_t row = RowAt(px, py);
    if (row >= 0) {
      PlaySound(false);
      SelectRow(row);
    }
  }
  return SWindow::OnPointerDown(px, py);
}

int32_t SStateLoadSave::OnDoubleClick(int32_t px, int32_t py) {
  if (modalChild == nullptr) {
    const int32_t row = RowAt(px, py);
    if (row >= 0) {
      SelectRow(row);
      // A hidden OK means an empty slot in load mode, where a double click only selects.
      if (okButton.IsVisible()) return OnCommand(kOk);
      return 0;
    }
  }
  return SWindow::OnDoubleClick(px, py);
}

// One event moves one row however large the delta: 240 counts like 120, and anything between -120
// and 120 is ignored.
int32_t SStateLoadSave::OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) {
  if (modalChild != nullptr) return SWindow::OnWheel(px, py, delta, leftHeld);
  if (delta >= 120)
    MoveUp();
  else if (delta <= -120)
    MoveDown();
  return 0;
}
