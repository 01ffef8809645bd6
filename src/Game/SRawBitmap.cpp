/*
 * Finds the palette behind the pixel indexes: 5 x 3 pixels in format 0 take 15 bytes, padded to
 * 16.
 */
#include "Game/SRawBitmap.h"

const uint16_t* SRawBitmap::GetPalette() const {
  const uint32_t n = static_cast<uint32_t>(width) * height;
  uint32_t size;
  if (format == 0) {
    size = n;
  } else {
    size = format == 2 ? n / 2 : n / 4;
  }
  return reinterpret_cast<const uint16_t*>(Pixels() + size + (size % 2));
}
