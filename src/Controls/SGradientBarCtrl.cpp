/*
 * Paints a two-part colour ramp one column at a time, then lays a marker over it at the x that
 * MarkerX derives from the value.
 */
#include "Controls/SGradientBarCtrl.h"

#include "Controls/Rgb565.h"
#include "Display/Display.h"

namespace {

// The colour i / steps of the way from one colour to the other, channel by channel.
uint16_t Between(uint32_t from, uint32_t to, int32_t i, int32_t steps) {
  uint8_t channels[3];
  for (int c = 0; c < 3; ++c) {
    const int32_t a = int32_t(from >> (8 * c) & 0xFF);
    const int32_t b = int32_t(to >> (8 * c) & 0xFF);
    // b - a may be negative, so the sum is signed; from 200 to 100 at step 1 of 4 gives 175.
    channels[c] = uint8_t(a + (b - a) * i / steps);
  }
  return Rgb565::FromRgb888(channels[0], channels[1], channels[2]);
}

}  // namespace

int32_t SGradientBarCtrl::MarkerX() const {
  const int32_t half = width / 2;
  // The formulas scale the value itself, as the bar's middle is its zero.
  if (value <= minimum) return x;
  // The tests before each division keep its divisor from being zero: here minimum < value <
  // middle. With width 106, minimum -100, middle 0 and value -50, the marker lands 25 left of the
  // centre, at x + 26.
  if (value < middle)
    return x + half - 2 - int32_t(int64_t(value) * (half - 3) / (int64_t(minimum) - middle));
  if (value == middle) return x + half - 2;
  if (value >= maximum) return x + width - 4;
  return x + half - 2 + int32_t(int64_t(value) * (half - 3) / (int64_t(maximum) - middle));
}

void SGradientBarCtrl::Draw() {
  if ((shown & 1) == 0) return;
  display->DrawRectOutline(x + 2, y + 2, width - 4, height - 4, 1, 0);
  const int32_t half = (width - 4) / 2;
  for (int32_t i = 0; i < half; ++i) {
    display->FillRect565(Between(startColour, middleColour, i, half), x + 2 + i, y + 3, 1, height - 6);
    display->FillRect565(Between(middleColour, endColour, i, half), x + 2 + half + i, y + 3, 1, height - 6);
  }
  const int32_t m = MarkerX();
  const uint16_t marker = Rgb565::FromAbgr(markerColour);
  display->FillRect565(marker, m - 3, y - 1, 8, 2);
  display->FillRect565(marker, m - 1, y + 1, 4, height - 2);
  display->FillRect565(marker, m - 3, y + height - 1, 8, 2);
}
