#include "Daxo/Graphics/BMP.h"

#include <cstring>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/PictureBeingRead.h"
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo::BMP {

namespace {

enum class Kind { Refused, Bgr24, Bgra32, Mono1, Gray8 };

[[noreturn]] void Refuse() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/BMP", 384, "Unsupported BMP picture \"%s\"", PictureBeingRead::Id());
}
[[noreturn]] void ShortFile() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/BMP", 391, "Truncated BMP picture \"%s\"", PictureBeingRead::Id());
}

// 0 for an all-black entry, 1 for an all-white one, -1 for anything else.
int PaletteShade(const uint8_t* entry) {
  if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0) return 0;
  if (entry[0] == 255 && entry[1] == 255 && entry[2] == 255) return 1;
  return -1;
}

Kind CheckHeader(ByteCursor& file, bool& whiteThenBlack) {
  if (file.U16At(0) != 0x4D42 || file.U16At(6) != 0 || file.U16At(8) != 0) return Kind::Refused;
  const uint32_t infoSize = file.U32At(14);
  if (infoSize != 40 && infoSize != 108 && infoSize != 124) return Kind::Refused;
  if (file.U16At(26) != 1) return Kind::Refused;
  const uint16_t bitsPerPixel = file.U16At(28);
  const uint32_t compression = file.U32At(30);
  if (infoSize == 40) {
    if (compression != 0) return Kind::Refused;
    switch (bitsPerPixel) {
      case 24:
        return Kind::Bgr24;
      case 32:
        return Kind::Bgra32;
      case 8:
        return Kind::Gray8;
      case 1: {
        file.Seek(54);
        const uint8_t* palette = file.Bytes(8);
        const int first = PaletteShade(palette), second = PaletteShade(palette + 4);
        if (first < 0 || second < 0 || first == second) return Kind::Refused;
        whiteThenBlack = first == 1;
        return Kind::Mono1;
      }
      default:
        return Kind::Refused;
    }
  }
  if (compression != 3 || bitsPerPixel != 32) return Kind::Refused;
  if (file.U32At(54) != 0x00FF0000 || file.U32At(58) != 0x0000FF00 || file.U32At(62) != 0x000000FF ||
      file.U32At(66) != 0xFF000000)
    return Kind::Refused;
  return Kind::Bgra32;
}

uint8_t ReverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id) {
  PictureBeingRead reading(id);
  ByteCursor file(data, size, &ShortFile);
  bool whiteThenBlack = false;
  const Kind kind = CheckHeader(file, whiteThenBlack);
  // 8 bits per pixel passes the header check, but no picture of this kind is loaded.
  if (kind == Kind::Refused || kind == Kind::Gray8) Refuse();

  const int32_t width = static_cast<int32_t>(file.U32At(18));
  const int32_t fileHeight = static_cast<int32_t>(file.U32At(22));
  if (width < 0 || fileHeight == INT32_MIN) Refuse();
  const bool topDown = fileHeight < 0;
  const uint64_t height = topDown ? -static_cast<int64_t>(fileHeight) : fileHeight;
  const uint64_t bitsPerPixel = file.U16At(28);

  const uint64_t fileRow = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  const uint64_t imageRow =
      kind == Kind::Mono1 ? (static_cast<uint64_t>(width) + 7) / 8 : width * uint64_t(4);
  file.Seek(file.U32At(10));
  // All rows must be in the file before anything is allocated for them.
  if (height != 0 && fileRow > file.Remaining() / height) ShortFile();
  const uint8_t* rows = file.Bytes(fileRow * height);

  image.pixels.assign(imageRow * height, 0);
  for (uint64_t y = 0; imageRow != 0 && y < height; ++y) {
    const uint8_t* in = rows + (topDown ? y : height - 1 - y) * fileRow;
    uint8_t* out = image.pixels.data() + y * imageRow;
    switch (kind) {
      case Kind::Bgr24:
        for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
          out[0] = in[0];
          out[1] = in[1];
          out[2] = in[2];
          out[3] = 0;
        }
        break;
      case Kind::Bgra32:
        std::memcpy(out, in, imageRow);
        break;
      default:
        for (uint64_t i = 0; i < imageRow; ++i)
          out[i] = ReverseBits(whiteThenBlack ? static_cast<uint8_t>(~in[i]) : in[i]);
        if (width % 8 != 0) out[imageRow - 1] &= static_cast<uint8_t>((1u << (width % 8)) - 1);
        break;
    }
  }

  image.format = kind == Kind::Bgr24 ? kImageBgrx8 : kind == Kind::Bgra32 ? kImageBgra8 : kImageMono1;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = static_cast<int32_t>(height);
  image.mipLevelCount = 1;
}

}  // namespace Daxo::BMP
