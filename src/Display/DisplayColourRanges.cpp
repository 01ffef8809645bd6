/*
 * Loads and clears the colour shifts of one texture unit in the driver's colourisation block. A
 * unit outside the block is ignored in both directions.
 */
#include "Display/Display.h"
#include "Game/SMediaVariant.h"

void Display::SetColourRanges(const SColourRanges& ranges, int32_t unit) {
  if (unit < 0 || unit >= ColourisationBlock::kUnits) return;
  ColourisationBlock& block = driver->colourisation;
  // Only the address is kept, so the ranges must outlive their stay in the unit.
  block.loaded[unit] = &ranges;
  for (int k = 0; k < ColourisationBlock::kRanges; ++k) {
    ColourRange& range = block.ranges[unit][k];
    // Copied field by field: the record is packed.
    const int16_t a = ranges.shiftA[k];
    const int16_t b = ranges.shiftB[k];
    const int16_t c = ranges.shiftC[k];
    // A range without any shift would change nothing and is switched off; its other fields keep
    // their old values.
    if (ranges.enabled[k] == 0 || (a == 0 && b == 0 && c == 0)) {
      range.active = 0.0f;
      continue;
    }
    // The factor is 1/255, so a shift of 51 becomes 0.2 and a bound of 255 becomes 1.
    range.hueShift = static_cast<float>(a) * 0.003921569f;
    range.saturationShift = static_cast<float>(b) * 0.003921569f;
    range.lightnessShift = static_cast<float>(c) * 0.003921569f;
    range.low = static_cast<float>(ranges.low[k]) * 0.003921569f;
    range.high = static_cast<float>(ranges.high[k]) * 0.003921569f;
    range.active = 1.0f;
  }
}

void Display::ClearColourRanges(int32_t unit) {
  if (unit < 0 || unit >= ColourisationBlock::kUnits) return;
  ColourisationBlock& block = driver->colourisation;
  for (int k = 0; k < ColourisationBlock::kRanges; ++k) block.ranges[unit][k].active = 0.0f;
  block.loaded[unit] = nullptr;
}
