#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

class SMediaObject;
struct SThreePatch;
namespace Daxo {
class Image;
}

// The push button: a picture pair, a picture set or a three-piece strip, an optional caption, a
// command and hotkeys. It presses on a pointer press and fires on the release inside, or at once in
// touch mode or with fireOnPress; the window acts on the command.
class SButtonCtrl : public SCtrl {
 public:
  // Caption colours of the picture-pair set-ups.
  static constexpr uint32_t kPairNormalTop = 0xffbbe1ff;
  static constexpr uint32_t kPairPressedTop = 0xffffffff;
  static constexpr uint32_t kPairBottom = 0xff585858;

  SButtonCtrl();

  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  // Set-ups after the button was placed; each makes `hotkey` the only hotkey. A picture set is three
  // pictures: normal, pressed and disabled.
  void SetupWithPictureSet(SMediaObject* const* set, const char* text, int32_t command, uint32_t normalTop,
                           uint32_t normalBottom, uint32_t pressedTop, uint32_t pressedBottom,
                           int32_t hotkey);
  void SetupWithPicturePair(const Daxo::Image* normal, const Daxo::Image* pressed, const char* text,
                            int32_t command, int32_t hotkey);
  void SetupIconSet(SMediaObject* const* set, int32_t command, int32_t hotkey);
  void SetupIconPair(const Daxo::Image* normal, const Daxo::Image* pressed, int32_t command, int32_t hotkey);
  // Places a captionless pair-mode button without hotkeys.
  void Create(SWindow* window, const Daxo::Image* normal, const Daxo::Image* pressed, int32_t x, int32_t y,
              int32_t width, int32_t height, int32_t command);

  // Drawn pressed while pressed or highlighted, and while disabled.
  bool LooksPressed() const;

  const SThreePatch* pressedStrip = nullptr;
  const SThreePatch* normalStrip = nullptr;
  SMediaObject* const* pictureSet = nullptr;
  const Daxo::Image* normalImage = nullptr;
  const Daxo::Image* pressedImage = nullptr;
  std::string caption;
  uint8_t hasCaption = 0;
  uint8_t pictureMode = 0;
  uint8_t keyed = 0;
  uint8_t hasDisabledPicture = 0;
  uint8_t fireOnPress = 0;  // fires on every press and is never pressed
  int32_t command = 0;
  std::vector<int32_t> hotkeys;
  uint32_t normalTopColour = 0;
  uint32_t normalBottomColour = 0;
  uint32_t pressedTopColour = 0;
  uint32_t pressedBottomColour = 0;
  int32_t captionOffset = 0;

 private:
  void SetupPictures(SMediaObject* const* set, const Daxo::Image* normal, const Daxo::Image* pressed,
                     const char* text, int32_t commandId, int32_t hotkey);
};
