#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SState.h"
#include "Game/SSaveSlotInfo.h"

// The save and load screen (state code 8): the twenty numbered slots a page at a time, each with its
// thumbnail and three lines; saves into, loads or deletes a slot, or opens the saves folder.
class SStateLoadSave : public SState {
 public:
  static constexpr int32_t kSlots = 20;
  static constexpr int32_t kMaxRows = 5;
  enum Command : int32_t {
    kExit = 26,
    kOk = 94,
    kDelete = 95,
    kPreviousPage = 750,
    kNextPage = 751,
    kOpenFolder = 850,
  };
  enum Prompt : int32_t {
    kPromptNone = 0,
    kPromptOverwrite = 2,
    kPromptDelete = 3,
    kPromptSaved = 5,
    kPromptLoadFailed = 6,
    kPromptSaveFailed = 7,
  };
  static constexpr const char* kLoadTitle = "Load a game";
  static constexpr const char* kSaveTitle = "Save the game";
  static constexpr const char* kEmptySlot = "Empty slot";
  // Short enough to fit the button with the page font.
  static constexpr const char* kOpenFolderCaption = "Folder";
  static constexpr const char* kLoadingText = "Loading...";
  static constexpr const char* kOverwriteQuestion = "Overwrite this saved game?";
  static constexpr const char* kDeleteQuestion = "Delete this saved game?";
  static constexpr const char* kSavedText = "The game has been saved.";
  static constexpr const char* kSaveFailedText = "The game could not be saved.";

  SStateLoadSave();
  ~SStateLoadSave() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;
  int32_t OnPointerDown(int32_t x, int32_t y) override;
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t OnWheel(int32_t x, int32_t y, int32_t delta, bool leftHeld) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  void Leave() override;

  void BuildLayout();
  void LayoutRows(int32_t left, int32_t titleY, int32_t rowsTop, int32_t rowWidth, bool openFolder);
  void FillRow(int32_t row);
  void SelectRow(int32_t row);
  void SetTitle();
  void RefreshPage();
  void MoveUp();
  void MoveDown();
  int32_t LoadSelected();
  void AskOverwrite();
  void SaveSelected();
  void AskDelete();
  void DeleteSelected();
  // The slot index (0..19) of a row of the current page.
  int32_t SlotIndex(int32_t row) const { return currentPage * rowsPerPage + row; }

  uint8_t loadMode = 0;
  int32_t selectedRow = -1;
  int32_t currentPage = 0;  // survives leaving; a relayout starts again at 0
  int32_t pageCount = 5;
  int32_t rowsPerPage = 4;
  int32_t pendingPrompt = 0;
  // The slot index an open overwrite or delete confirmation is about, so a relayout under the box
  // cannot move its answer to another slot.
  int32_t promptSlot = -1;
  std::unique_ptr<SSaveSlotInfo> slotInfos[kSlots];
  // Each summary's thumbnail copied to aligned pixels; its texture is cached under this copy.
  std::vector<uint16_t> thumbnails[kSlots];
  SButtonCtrl openFolderButton;
  SLabelCtrl titleLabel;
  SFrameCtrl rowFrames[kMaxRows];
  SImageCtrl rowThumbnails[kMaxRows];
  SLabelCtrl rowLabels[kMaxRows];
  SButtonCtrl okButton;
  SButtonCtrl deleteButton;
  SButtonCtrl exitButton;
  SButtonCtrl previousPageButton;
  SButtonCtrl nextPageButton;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  void ReleaseSlot(int32_t index);
  void ReadSlot(int32_t index);
  void ShowPrompt(const char* text, int32_t buttons);
  void CloseBox();
  void PlaySound(bool closing);
  int32_t LastSelectableRow() const;
  int32_t RowAt(int32_t x, int32_t y) const;
};
