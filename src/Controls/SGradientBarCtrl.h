#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

// A value on a signed scale: a marker over a bar whose colour runs from the start colour to the
// middle colour and on to the end colour. Colours have red in the lowest byte (0xAABBGGRR); alpha is
// not used.
class SGradientBarCtrl : public SCtrl {
 public:
  void Draw() override;
  // The marker's x for the value.
  int32_t MarkerX() const;

  int32_t shown = 0;  // bit 0: draw
  uint32_t startColour = 0;
  uint32_t middleColour = 0;
  uint32_t endColour = 0;
  uint32_t markerColour = 0;
  int32_t minimum = 0;
  int32_t middle = 0;
  int32_t maximum = 0;
  int32_t value = 0;
};
