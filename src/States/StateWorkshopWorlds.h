#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SState.h"

// The workshop world list (state code 18): the user's subscribed workshop items ten to a page, each
// with its title, its download state and a button that opens its page in the Steam client; above them
// the item store, the workshop and the world editor. Without Steam the list is empty.
class StateWorkshopWorlds : public SState {
 public:
  // One subscribed workshop item.
  struct WorkshopItem {
    uint64_t publishedFileId = 0;
    std::string title;  // "?" until the details query delivers it
    int32_t state =
        0;  // 0 not yet known, 1 installed, 2 needs an update, 3 downloading, 4 changed during the run
    bool needsRestart = false;  // seen updating or downloading during this run
  };

  // Item states.
  enum : int32_t {
    kItemUnknown = 0,
    kItemInstalled = 1,
    kItemNeedsUpdate = 2,
    kItemDownloading = 3,
    kItemRestartNeeded = 4,
  };

  // Commands.
  enum : int32_t {
    kCommandOk = 25,
    kCommandWorkshop = 934,
    kCommandFirstRow = 935,  // to 944
    kCommandPageUp = 955,
    kCommandPageDown = 956,
    kCommandStore = 957,
    kCommandEditor = 958,
  };

  static constexpr int32_t kRows = 10;
  static constexpr const char* kEditorFile = "OrvaneEditor.exe";

  // The user's subscribed items, filled once at start-up by the program entry (empty without Steam).
  static std::vector<WorkshopItem> workshopItems;

  StateWorkshopWorlds();
  ~StateWorkshopWorlds() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // The titles once they have arrived, the items' states while any is not installed, and the rows of
  // the page.
  void Refresh();
  // Lays the screen out for the game's screen layout code (only 16:9 and 16:10 have one), then
  // refreshes it.
  void Layout();

  int32_t rowsPerPage = kRows;
  int32_t firstRow = 0;  // the item shown in row 0
  int32_t listX = 0;
  int32_t listY = 0;
  int32_t listWidth = 0;
  int32_t listHeight = 0;
  int32_t rowWidth = 0;
  int32_t rowHeight = 0;
  int32_t rowGap = 0;
  SLabelCtrl titleLabel;
  SLabelCtrl headingLabel;
  SFrameCtrl rowFrames[kRows];
  SLabelCtrl rowNames[kRows];
  SLabelCtrl rowStates[kRows];
  SButtonCtrl rowButtons[kRows];
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl storeButton;
  SButtonCtrl workshopButton;
  SButtonCtrl okButton;
  SLabelCtrl editorLabel;
  SButtonCtrl editorButton;
  // The notice shown when the editor cannot be started.
  SMessageBox noticeBox;
  DialogText noticeText;

 private:
  void BuildCommon();
  void MergeTitles();
  void PollItemStates();
  void ShowRows();
  // The selection click (page turns) or the button click (the other buttons), when clicks are on.
  void PlayClick(bool selection);
  void OpenAddress(const std::string& address);
  void StartEditor();
};
