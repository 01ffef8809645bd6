#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

struct SBorderSet;
struct SNinePatch;

// A frame drawn from a border set, or else from a nine-piece set, with a mask of the edges to draw
// (1 top, 2 left, 4 bottom, 8 right) and an optional fill. It takes no input.
class SFrameCtrl : public SCtrl {
 public:
  void Draw() override;

  const SNinePatch* ninePatch = nullptr;
  const SBorderSet* borderSet = nullptr;  // preferred when set
  uint8_t fill = 0;
  uint8_t keyed = 0;      // the nine pieces are drawn colour-keyed
  uint8_t fillWhole = 1;  // with a border set, fill the whole rectangle rather than the inside
  uint32_t fillColour = 0;
  int32_t edgeMask = 0;
};
