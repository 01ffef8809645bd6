/*
 * Encodes an RgbaImage as an in-memory BMP: 54 bytes of headers, then the pixel rows. The buffer
 * starts zeroed, so header fields that are not set and the row padding stay 0.
 */
#include "common/BmpWriter.h"

#include <stdexcept>

namespace OrvaneTools {

namespace {

// Writes the low bytes of value, lowest first, as BMP requires whatever the host byte order. The
// buffer must already reach offset + bytes.
void Put(std::vector<uint8_t>& out, size_t offset, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> BmpWriter::Write(const RgbaImage& image, int bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32) throw std::invalid_argument("BMP writer: 24 or 32 bits only");
  const size_t bytesPerPixel = size_t(bitsPerPixel) / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
  const size_t row = (size_t(image.width) * bytesPerPixel + 3) / 4 * 4;
  const size_t dataSize = row * size_t(image.height);
  std::vector<uint8_t> out(54 + dataSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put(out, 2, uint32_t(out.size()), 4);
  Put(out, 10, 54, 4);
  Put(out, 14, 40, 4);
  Put(out, 18, uint32_t(image.width), 4);
  Put(out, 22, uint32_t(image.height), 4);  // positive: bottom to top
  Put(out, 26, 1, 2);
  Put(out, 28, uint32_t(bitsPerPixel), 2);
  Put(out, 34, uint32_t(dataSize), 4);
  Put(out, 38, 2835, 4);  // 72 dpi
  Put(out, 42, 2835, 4);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* dest = out.data() + 54 + size_t(image.height - 1 - y) * row;
    for (int x = 0; x < image.width; ++x, dest += bytesPerPixel) {
      const uint8_t* p = image.At(x, y);
      dest[0] = p[2];
      dest[1] = p[1];
      dest[2] = p[0];
      if (bytesPerPixel == 4) dest[3] = p[3];
    }
  }
  return out;
}

}  // namespace OrvaneTools
