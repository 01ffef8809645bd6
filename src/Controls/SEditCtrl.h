#pragma once

#include <cstdint>
#include <string>

#include "Controls/SCtrl.h"

// A one-line text entry with a blinking caret. Its owner feeds it typed characters and deletes
// characters by editing the text.
class SEditCtrl : public SCtrl {
 public:
  static constexpr uint32_t kBlinkMs = 600;
  static constexpr int32_t kCaretWidth = 3;

  SEditCtrl() { inputMask = kInputUpdate; }

  // Appends a character below maxLength characters unless the text would outgrow the field, or did
  // so before and has not changed since; the caret shows and its blink restarts either way.
  void AppendChar(char character);
  // Shows the caret and starts its blink period now.
  void RestartCaret();
  int32_t Update() override;
  void Draw() override;

  std::string text;
  int32_t maxLength = 0;
  uint32_t topColour = 0xFFFFFFFFu;
  uint32_t bottomColour = 0xFFFFFFFFu;
  uint16_t caretColour = 0xFFFF;  // RGB565
  uint8_t caretOn = 0;
  uint32_t lastBlink = 0;  // game clock, ms

 private:
  uint32_t Now() const;

  // The text and width at the last refusal for width.
  bool widthRefused = false;
  std::string refusedText;
  int32_t refusedWidth = 0;
};
