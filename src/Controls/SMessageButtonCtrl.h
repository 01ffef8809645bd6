#pragma once

#include <cstdint>
#include <string>

#include "Controls/SCtrl.h"

struct SThreePatch;

// A button of the message box: a three-piece background with a centred caption. Keys are the box's.
class SMessageButtonCtrl : public SCtrl {
 public:
  static constexpr uint32_t kCaptionTopColour = 0xff151c34;

  SMessageButtonCtrl();

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  // At the origin, as wide as the caption plus 85, as high as the pressed look's left piece, shown.
  void Setup(const char* text, int32_t flag);

  const SThreePatch* pressedPieces = nullptr;
  const SThreePatch* normalPieces = nullptr;
  std::string caption;
  int32_t command = 0;
};
