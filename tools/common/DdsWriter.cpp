/*
 * Builds a DDS picture in memory: a 128-byte header, then the compressed levels from largest to
 * smallest. Write checks the size, counts the levels, fills the header and then compresses level
 * after level with squish, halving each one to get the next. The levels follow each other without
 * gaps, so their order and sizes alone tell a reader where each begins.
 */
#include "common/DdsWriter.h"

#include <squish.h>

#include <algorithm>
#include <stdexcept>

namespace OrvaneTools {

namespace {

void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

RgbaImage HalfSize(const RgbaImage& image) {
  RgbaImage half(std::max(1, image.width / 2), std::max(1, image.height / 2));
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int i = 0; i < 4; ++i) {
        int sum = 0;
        // The clamp reads the same pixel twice where a side is already 1, so 2 x 1 still averages
        // to 1 x 1.
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += image.At(std::min(x * 2 + dx, image.width - 1), std::min(y * 2 + dy, image.height - 1))[i];
        // Adding 2 rounds to nearest: a sum of 10 gives 3, not 2.
        half.At(x, y)[i] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

void AppendLevel(const RgbaImage& image, DdsWriter::Format format, std::vector<uint8_t>& out) {
  const int flags = format == DdsWriter::Format::Dxt1 ? squish::kDxt1 : squish::kDxt5;
  const size_t start = out.size();
  // squish counts whole blocks, so even a 1 x 1 level takes 8 bytes in DXT1 and 16 in DXT5.
  out.resize(start + size_t(squish::GetStorageRequirements(image.width, image.height, flags)));
  squish::CompressImage(image.pixels.data(), image.width, image.height, out.data() + start, flags);
}

}  // namespace

std::vector<uint8_t> DdsWriter::Write(const RgbaImage& image, Format format, bool mipmaps) {
  if (image.width <= 0 || image.height <= 0 || image.width % 4 != 0 || image.height % 4 != 0)
    throw std::invalid_argument("DDS pictures need a width and height that are multiples of 4");
  // The longer side sets the count: 8 x 4 halves through 8, 4, 2, 1 and has four levels.
  int levels = 1;
  if (mipmaps)
    for (int size = std::max(image.width, image.height); size > 1; size /= 2) ++levels;

  std::vector<uint8_t> out(128, 0);
  std::copy_n("DDS ", 4, out.begin());
  Put32(out, 4, 124);
  Put32(out, 8,
        0x1007 | 0x80000 | (mipmaps ? 0x20000 : 0));  // caps, height, width, pixel format, linear size
  Put32(out, 12, uint32_t(image.height));
  Put32(out, 16, uint32_t(image.width));
  const uint32_t blockBytes = format == Format::Dxt1 ? 8 : 16;
  // The size of the largest level only: 64 x 32 in DXT1 is 16 * 8 * 8 = 1024 bytes.
  Put32(out, 20, uint32_t(image.width / 4) * uint32_t(image.height / 4) * blockBytes);
  Put32(out, 28, mipmaps ? uint32_t(levels) : 0);
  Put32(out, 76, 32);
  Put32(out, 80, 4);  // FourCC
  std::copy_n(format == Format::Dxt1 ? "DXT1" : "DXT5", 4, out.begin() + 84);
  Put32(out, 108, 0x1000 | (mipmaps ? 0x400008 : 0));  // texture, then mipmap and complex

  RgbaImage level = image;
  for (int i = 0; i < levels; ++i) {
    AppendLevel(level, format, out);
    if (i + 1 < levels) level = HalfSize(level);
  }
  return out;
}

}  // namespace OrvaneTools
