#pragma once

#include <cstdint>
#include <initializer_list>

#include "Controls/SMessageButtonCtrl.h"
#include "Controls/SWindow.h"

class DialogText;

// The modal message and choice box: a framed window with a text body and up to ten buttons, one per
// bit flag. Its owner shows it as its modal child and gets the chosen flag through OnCommand; a text
// longer than a page is shown page by page with a Continue button.
class SMessageBox : public SWindow {
 public:
  enum : int32_t {
    kOk = 1,
    kCancel = 2,
    kYes = 4,
    kNo = 8,
    kContinue = 16,
    kLeft = 32,
    kRight = 64,
    kOpen = 128,
    kDisarm = 256,
    kForce = 512,
  };
  static constexpr int kButtonCount = 10;
  static constexpr int32_t kButtonGap = 13;
  static constexpr int32_t kMaxLines = 10;
  static const char* const kCaptions[kButtonCount];

  SMessageBox();
  ~SMessageBox() override;

  void Relayout() override;
  void Attach(SGame* game) override;
  void Draw() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnPointerDown(int32_t x, int32_t y) override;
  int32_t OnPointerUp(int32_t x, int32_t y) override;

  // Lays the box out around a body that holds its text (attached to the box) and the buttons of the
  // mask, centred on the screen or in the exploration view.
  void Show(DialogText* text, int32_t mask, bool onScreen);
  // Sets up the button of a flag and adds it to the children; anything but the ten flags is ignored.
  void AddButton(int32_t flag);
  // The shown buttons side by side with their gaps.
  int32_t GetButtonRowWidth() const;
  // Places the shown buttons in a row from (left, top) inside the box; Continue is centred.
  void PlaceButtons(int32_t left, int32_t top);

  int32_t buttonFlags[kButtonCount] = {};
  DialogText* body = nullptr;
  uint8_t ownsBody = 0;  // the box deletes the body
  int32_t buttonMask = 0;
  int32_t buttonCount = 0;  // set bits of the mask's low 16 bits
  SMessageButtonCtrl buttons[kButtonCount];

 private:
  // The button of a flag, or null.
  SMessageButtonCtrl* ButtonOf(int32_t flag);
  bool IsShown(int32_t flag);
  // Answers with the first of the flags whose button is shown; 0 when none is.
  int32_t AnswerFirstShown(std::initializer_list<int32_t> flags);
  // Continue stays inside the box and clicks with the game's first sound; an answer passes to the
  // owner and clicks with the second.
  void PlayClick(bool answer);
};
