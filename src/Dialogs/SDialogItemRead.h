#pragma once

#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

// The reader of books, spell books, letters and maps: the text page by page over the whole screen,
// with page buttons and a close button (25 to the owner). The owner may put a notice over the page.
class SDialogItemRead : public SWindow {
 public:
  static constexpr int32_t kKindBook = 1;
  static constexpr int32_t kKindSpellBook = 2;
  static constexpr int32_t kKindLetter = 3;
  static constexpr int32_t kCommandPreviousPage = 303;
  static constexpr int32_t kCommandNextPage = 304;
  static constexpr int32_t kCommandClose = 25;

  SDialogItemRead();
  ~SDialogItemRead() override;

  void Open();
  // Keeps the raw body; the panel gets it expanded.
  void SetText(const char* newTitle, const char* newBody);
  void ShowMessageBox(const char* text);
  int32_t UpdatePageButtons();
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) override;

  bool IsLetter() const { return kind == kKindLetter; }

  DialogText messageText;
  SMessageBox messageBox;
  SImageCtrl pagePicture;
  STextPanelCtrl textPanel;
  SButtonCtrl previousButton;
  SButtonCtrl nextButton;
  SButtonCtrl closeButton;
  int32_t kind = kKindBook;
  std::string title;
  // As the owner gave it: every layout expands it afresh, so a value holding a pattern is not
  // expanded twice.
  std::string body;

 private:
  void TurnPage(int32_t step);
};
