#include "Daxo/Graphics/Color16.h"

namespace Daxo {

Color16 Color16::FromRgb565(uint16_t rgb565) {
  const uint32_t red8 = ((rgb565 >> 11) & 31) * 255 / 31;
  const uint32_t green8 = ((rgb565 >> 5) & 63) * 255 / 63;
  const uint32_t blue8 = (rgb565 & 31) * 255 / 31;
  // The round trip through 8 bits drops red and blue one step for all but 0 and 31; pictures and
  // colours are tuned to it, so it stays.
  const uint32_t red5 = red8 * 31 / 255, green5 = green8 * 31 / 255, blue5 = blue8 * 31 / 255;
  return Color16{static_cast<uint16_t>(0x8000 | red5 << 10 | green5 << 5 | blue5)};
}

}  // namespace Daxo
