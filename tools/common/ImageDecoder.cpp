/*
 * Unpacks an engine image into four bytes per pixel, red first, with one case per group of stored
 * formats. ToRgba works out how many bytes the format takes at the stored size, refuses shorter
 * input before reading any of it, and then fills the output pixel by pixel. Block-compressed
 * formats are handed to squish; the others are unpacked here, with Widen stretching the narrow
 * channels and 255 standing in for an alpha the format lacks.
 */
#include "common/ImageDecoder.h"

#include <squish.h>

#include <stdexcept>
#include <string>

#include "Daxo/Graphics/Image.h"

namespace OrvaneTools {

namespace {

// Maps the highest value of the field to 255 and rounds down: 16 of 5 bits gives 16 * 255 / 31 =
// 131. `value` must fit in `bits`, or the cast drops its high part.
uint8_t Widen(int value, int bits) {
  return static_cast<uint8_t>(value * 255 / ((1 << bits) - 1));
}

}  // namespace

RgbaImage ImageDecoder::ToRgba(const Daxo::Image& image) {
  const int w = image.storedWidth, h = image.storedHeight;
  if (w < 0 || h < 0) throw std::runtime_error("negative picture size");
  const size_t count = size_t(w) * size_t(h);
  const std::vector<uint8_t>& in = image.pixels;
  auto need = [&](size_t bytes) {
    if (in.size() < bytes) throw std::runtime_error("pixel data shorter than the picture");
  };
  RgbaImage out(w, h);
  uint8_t* o = out.pixels.data();
  switch (image.format) {
    case Daxo::kImageGray8:
      need(count);
      for (size_t i = 0; i < count; ++i, o += 4) o[0] = o[1] = o[2] = in[i], o[3] = 255;
      break;
    case Daxo::kImageBgrx8:
    case Daxo::kImageBgra8:
      need(count * 4);
      for (size_t i = 0; i < count; ++i, o += 4) {
        o[0] = in[i * 4 + 2];
        o[1] = in[i * 4 + 1];
        o[2] = in[i * 4];
        o[3] = image.format == Daxo::kImageBgra8 ? in[i * 4 + 3] : 255;
      }
      break;
    case Daxo::kImageRgb565:
    case Daxo::kImageRgba4444:
      need(count * 2);
      for (size_t i = 0; i < count; ++i, o += 4) {
        // The low byte comes first. `v` is at most 65535, so the top field needs no mask.
        const int v = in[i * 2] | in[i * 2 + 1] << 8;
        if (image.format == Daxo::kImageRgb565) {
          o[0] = Widen(v >> 11, 5), o[1] = Widen((v >> 5) & 63, 6), o[2] = Widen(v & 31, 5), o[3] = 255;
        } else {
          o[0] = Widen(v >> 12, 4), o[1] = Widen((v >> 8) & 15, 4), o[2] = Widen((v >> 4) & 15, 4);
          o[3] = Widen(v & 15, 4);
        }
      }
      break;
    case Daxo::kImageDxt1:
    case Daxo::kImageDxt2:
    case Daxo::kImageDxt3:
    case Daxo::kImageDxt4:
    case Daxo::kImageDxt5: {
      // DXT2 and DXT4 are read as DXT3 and DXT5: their colours stay premultiplied.
      const int flags = image.format == Daxo::kImageDxt1   ? squish::kDxt1
                        : image.format <= Daxo::kImageDxt3 ? squish::kDxt3
                                                           : squish::kDxt5;
      // squish counts whole 4 x 4 blocks: a 5 x 5 picture takes four, 32 bytes in DXT1 and 64 in
      // the others.
      need(size_t(squish::GetStorageRequirements(w, h, flags)));
      squish::DecompressImage(o, w, h, in.data(), flags);
      break;
    }
    case Daxo::kImageMono1: {
      // Rows start on whole bytes and the lowest bit is the leftmost pixel: at a width of 10 a row
      // takes 2 bytes, and x = 9 is bit 1 of the second.
      const size_t row = (size_t(w) + 7) / 8;
      need(row * size_t(h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, o += 4) {
          const bool white = (in[size_t(y) * row + size_t(x) / 8] >> (x % 8)) & 1;
          o[0] = o[1] = o[2] = white ? 255 : 0;
          o[3] = 255;
        }
      break;
    }
    default:
      throw std::runtime_error("no decoder for picture format " + std::to_string(image.format));
  }
  return out;
}

}  // namespace OrvaneTools
