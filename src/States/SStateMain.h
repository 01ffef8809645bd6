#pragma once

#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SState.h"

namespace Daxo {
class Image;
}

// The main menu (state code 9): the first screen of every run and the hub of the front end.
class SStateMain : public SState {
 public:
  // A picture placed on the screen in logical units.
  struct PlacedPicture {
    const Daxo::Image* image = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  // Row values of the menu.
  enum Entry : int32_t {
    kNewGame = 1,
    kLoadGame = 2,
    kSaveGame = 3,
    kQuit = 4,
    kContinue = 5,
    kOptions = 6,
    kCredits = 8,
    kForums = 9,
    kManual = 10,
    kExtraWorlds = 13,
  };
  // What the open message box is about.
  enum Prompt : int32_t {
    kPromptNone = 0,
    kPromptNewGame = 2,
    kPromptQuit = 4,
    kPromptLoadFailed = 10,
  };
  static constexpr int32_t kMenuId = 12;
  static constexpr int32_t kHomeLinkId = 741;
  static constexpr const char* kManualFile = "manual.pdf";
  static constexpr const char* kMissingWorldFormat =
      "The save you are trying to load requires \"%s\" which is not installed.";
  static constexpr const char* kLoadFailedText =
      "This save cannot be loaded: it needs an expansion that is not installed.";
  static constexpr const char* kUnreadableSaveText =
      "This save cannot be loaded: the file is damaged or does not fit the installed worlds.";
  static constexpr const char* kLoadingText = "Loading...";

  SStateMain();
  ~SStateMain() override;
  void Relayout() override;
  void Draw() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  int32_t Resume() override;

  // Lays the screen out for the game's screen layout code (outside 19..30 is fatal) and lists the
  // entries that the saves present and the game's state allow.
  void BuildMenu();
  // Places the list, the version line and the home link.
  void PlaceMenu();
  void ShowPrompt(const char* text, int32_t buttons);
  int32_t NewGame();
  int32_t OpenLoadScreen();
  int32_t ContinueGame();
  void AskQuit();
  // A game is running and its player lives.
  bool IsPlaying() const;
  bool IsGameRunning() const;

  // The message after a failed load, shared with the save and load screen: the missing world by its
  // title, the general text of an old save's missing world, else the text of a save that cannot be read.
  static std::string LoadFailureText(const std::string& missingWorld, bool worldMissing = true);

  uint8_t anySlotSaved = 0;
  int32_t pendingPrompt = 0;
  PlacedPicture background;
  PlacedPicture logo;
  SListBoxCtrl menuList;
  SLabelCtrl versionLabel;
  SLabelCtrl homeLink;
  DialogText messageText;
  SMessageBox messageBox;
  int32_t menuWidth = 450;
  int32_t menuTop = 0;
  int32_t menuBottomMargin = 0;
  int32_t lastClickTime = 0;
  int32_t clickGap = 200;

 private:
  void PlayClick();
  void CloseBox();
  // The manual, the forum and the home page, through the main window (which refuses anything but the
  // program's own files and pages on the web).
  void OpenWithShell(const std::string& pathOrAddress) const;
};
