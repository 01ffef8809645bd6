/*
 * Checks the header of a Windows bitmap and converts its rows into the top-down pixels of an
 * Image. LoadImage runs ReadHeader over the whole file first, then indexes the rows without
 * further bounds checks, so it depends on ReadHeader having shown that the data offset plus all
 * rows fits in the file. Refusals travel as PictureRefusal exceptions, whose cut-short flag picks
 * which fatal report LoadImage makes.
 */
#include "Daxo/Graphics/BMP.h"

#include <cstring>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/PictureBeingRead.h"
#include "Daxo/Graphics/PictureRefusal.h"
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo::BMP {

namespace {

using Kind = Header::Kind;

[[noreturn]] void Unsupported() {
  throw PictureRefusal{
      "its header is no BMP header of 24 or 32 bits or black and white that the reader takes"};
}
[[noreturn]] void EndsInHeader() {
  throw PictureRefusal{"it ends inside its BMP header", true};
}

// 0 for an all-black entry, 1 for an all-white one, -1 for anything else.
int PaletteShade(const uint8_t* entry) {
  if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0) return 0;
  if (entry[0] == 255 && entry[1] == 255 && entry[2] == 255) return 1;
  return -1;
}

Kind ReadKind(ByteCursor& file, bool& whiteThenBlack) {
  // 0x4D42 is "BM" read as a little-endian word.
  if (file.U16At(0) != 0x4D42 || file.U16At(6) != 0 || file.U16At(8) != 0) Unsupported();
  const uint32_t infoSize = file.U32At(14);
  if (infoSize != 40 && infoSize != 108 && infoSize != 124) Unsupported();
  if (file.U16At(26) != 1) Unsupported();
  const uint16_t bitsPerPixel = file.U16At(28);
  const uint32_t compression = file.U32At(30);
  if (infoSize == 40) {
    if (compression != 0) Unsupported();
    switch (bitsPerPixel) {
      case 24:
        return Kind::Bgr24;
      case 32:
        return Kind::Bgra32;
      case 1: {
        // The palette follows the 14-byte file header and the 40-byte info header: two entries of
        // four bytes, the fourth byte of each being ignored.
        file.Seek(54);
        const uint8_t* palette = file.Bytes(8);
        const int first = PaletteShade(palette), second = PaletteShade(palette + 4);
        if (first < 0 || second < 0 || first == second) Unsupported();
        whiteThenBlack = first == 1;
        return Kind::Mono1;
      }
      default:
        // 8 bits per pixel among them: no picture of that kind is loaded.
        Unsupported();
    }
  }
  if (compression != 3 || bitsPerPixel != 32) Unsupported();
  // These masks match the B, G, R, A byte order of kImageBgra8, which lets LoadImage copy such
  // rows unchanged. The last mask ends at byte 70, hence kHeaderBytes.
  if (file.U32At(54) != 0x00FF0000 || file.U32At(58) != 0x0000FF00 || file.U32At(62) != 0x000000FF ||
      file.U32At(66) != 0xFF000000)
    Unsupported();
  return Kind::Bgra32;
}

// Swaps nibbles, then bit pairs, then single bits: 0x16 becomes 0x61, 0x94 and finally 0x68.
uint8_t ReverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize) {
  ByteCursor file(head, headSize, &EndsInHeader);
  if (fileSize < headSize) EndsInHeader();
  Header header;
  header.kind = ReadKind(file, header.whiteThenBlack);

  header.width = static_cast<int32_t>(file.U32At(18));
  const int32_t fileHeight = static_cast<int32_t>(file.U32At(22));
  // INT32_MIN is refused because its magnitude does not fit the image's signed height.
  if (header.width < 0 || fileHeight == INT32_MIN) Unsupported();
  header.topDown = fileHeight < 0;
  header.height = header.topDown ? -static_cast<int64_t>(fileHeight) : fileHeight;
  const uint64_t bitsPerPixel = file.U16At(28);
  // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
  header.fileRow = (static_cast<uint64_t>(header.width) * bitsPerPixel + 31) / 32 * 4;
  header.dataOffset = file.U32At(10);
  // All rows must be in the file before anything is allocated for them.
  if (header.dataOffset > fileSize)
    throw PictureRefusal{PictureRefusal::CutShortCause(header.dataOffset, fileSize), true};
  // Dividing the remaining bytes avoids overflow in the product, and the height test avoids
  // division by zero.
  if (header.height != 0 && header.fileRow > (fileSize - header.dataOffset) / header.height)
    throw PictureRefusal{
        PictureRefusal::CutShortCause(header.dataOffset + header.fileRow * header.height, fileSize), true};
  return header;
}

void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id) {
  PictureBeingRead reading(id);
  Header header;
  try {
    header = ReadHeader(data, size, size);
  } catch (const PictureRefusal& refusal) {
    if (refusal.cutShort)
      FATAL_ERROR_DETAIL("Daxo/Graphics/BMP", 391, "Truncated BMP picture \"%s\"", PictureBeingRead::Id());
    FATAL_ERROR_DETAIL("Daxo/Graphics/BMP", 384, "Unsupported BMP picture \"%s\"", PictureBeingRead::Id());
  }

  const int32_t width = header.width;
  const uint64_t height = header.height;
  const uint64_t fileRow = header.fileRow;
  const uint64_t imageRow =
      header.kind == Kind::Mono1 ? (static_cast<uint64_t>(width) + 7) / 8 : width * uint64_t(4);
  const uint8_t* rows = data + header.dataOffset;

  image.pixels.assign(imageRow * height, 0);
  // Without the imageRow test, a picture of width 0 would still step through its whole declared
  // height.
  for (uint64_t y = 0; imageRow != 0 && y < height; ++y) {
    // Bottom-up files are flipped here: with height 3, output row 0 comes from file row 2.
    const uint8_t* in = rows + (header.topDown ? y : height - 1 - y) * fileRow;
    uint8_t* out = image.pixels.data() + y * imageRow;
    switch (header.kind) {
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
      case Kind::Mono1:
        // The file keeps the leftmost pixel in the highest bit, the image in the lowest. A
        // white-then-black palette is inverted so that a set bit means white.
        for (uint64_t i = 0; i < imageRow; ++i)
          out[i] = ReverseBits(header.whiteThenBlack ? static_cast<uint8_t>(~in[i]) : in[i]);
        // Clears the unused bits after the last pixel, which inversion may have set: width 10
        // keeps 2 bits, mask 3.
        if (width % 8 != 0) out[imageRow - 1] &= static_cast<uint8_t>((1u << (width % 8)) - 1);
        break;
    }
  }

  image.format = header.kind == Kind::Bgr24    ? kImageBgrx8
                 : header.kind == Kind::Bgra32 ? kImageBgra8
                                               : kImageMono1;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = static_cast<int32_t>(height);
  image.mipLevelCount = 1;
}

}  // namespace Daxo::BMP
