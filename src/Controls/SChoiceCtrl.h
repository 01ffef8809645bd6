#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

// One selectable answer or menu line behind a key prefix ("3) ") or a bullet. It fires on a click,
// on its key character or on one of its hotkeys; every setup sets its height from the wrapped text.
class SChoiceCtrl : public SCtrl {
 public:
  static constexpr uint32_t kHighlightColour = 0xFF1AFFFFu;
  static constexpr uint32_t kNormalColour = 0xFFC8C8C8u;
  static constexpr uint32_t kMenuShadeColour = 0xFF585858u;
  static constexpr char kBullet = '\x94';

  SChoiceCtrl() { inputMask = kInputKeys | kInputPointer; }

  // The numbered form at (x, y) with the key character before ")".
  void SetupNumbered(const char* newText, char keyCharacter, int32_t command, int32_t px, int32_t py,
                     int32_t w, int32_t h, uint32_t normal, uint32_t shade);
  // The bulleted form; the rectangle stays.
  void SetupBulleted(const char* newText, int32_t command, uint32_t normal, uint32_t highlight,
                     uint32_t shade);
  // A bulleted menu line at (x, y) in the menu colours that also fires on the hotkey.
  void Create(const char* newText, int32_t command, int32_t px, int32_t py, int32_t w, int32_t h,
              int32_t hotkey);
  // The bulleted form with a new text and the colours kept.
  void SetText(const char* newText);

  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnChar(uint32_t character) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  std::string text;
  int32_t lines = 0;
  char bullet[3] = {kBullet, ' ', '\0'};
  char key[3] = {'\0', ')', '\0'};  // the key character and ")": the key prefix
  int32_t prefixWidth = 0;
  int32_t keyWidth = 0;
  std::vector<int32_t> hotkeys;  // game keys; 0 is none
  uint32_t normalColour = kNormalColour;
  uint32_t highlightColour = kHighlightColour;
  uint32_t shadeColour = kMenuShadeColour;

 private:
  void Setup(const char* newText, char keyCharacter, int32_t command, uint32_t normal, uint32_t highlight,
             uint32_t shade);
  void Layout();
};
