/*
 * Expands 5-6-5 colours to opaque 32-bit ones, scaling each channel with truncating division: red
 * 16 becomes 131.
 */
#include "Daxo/Graphics/Color32.h"

namespace Daxo {

Color32 Color32::FromRgb565(uint16_t rgb565) {
  Color32 colour;
  colour.b = static_cast<uint8_t>((rgb565 & 31) * 255 / 31);
  colour.g = static_cast<uint8_t>(((rgb565 >> 5) & 63) * 255 / 63);
  colour.r = static_cast<uint8_t>(((rgb565 >> 11) & 31) * 255 / 31);
  colour.a = 255;
  return colour;
}

}  // namespace Daxo
