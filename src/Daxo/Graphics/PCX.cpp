/*
 * Decodes 8-bit grey, run-length PCX data into an Image in two stages: the header is validated
 * first, then each scan line is expanded on its own and cut to the visible width. Header problems
 * travel as a thrown PictureRefusal, which LoadImage turns into a fatal report; damage in the
 * run-length data is fatal at once. The image is filled in only after the last row has decoded.
 */
#include "Daxo/Graphics/PCX.h"

#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/PictureBeingRead.h"
#include "Daxo/Graphics/PictureRefusal.h"
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo::PCX {

namespace {

[[noreturn]] void BadHeader() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 87, "Unsupported PCX picture \"%s\"", PictureBeingRead::Id());
}
[[noreturn]] void ShortData() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 104, "Truncated PCX picture \"%s\"", PictureBeingRead::Id());
}
[[noreturn]] void Unsupported() {
  throw PictureRefusal{"its header is no PCX header of 8-bit grey lines that the reader takes"};
}
[[noreturn]] void EndsInHeader() {
  throw PictureRefusal{"it ends inside its PCX header", true};
}

}  // namespace

Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize) {
  ByteCursor header(head, headSize, &EndsInHeader);
  // The direct head[] reads below bypass the cursor, so the length has to be settled here.
  header.Need(kHeaderBytes);
  if (fileSize < kHeaderBytes) EndsInHeader();
  const int32_t xmin = header.U16At(4), ymin = header.U16At(6);
  const int32_t xmax = header.U16At(8), ymax = header.U16At(10);
  Header result;
  result.bytesPerLine = header.U16At(66);
  if (head[0] != 10 || head[2] != 1 || head[3] != 8 || head[65] != 1 || header.U16At(68) != 2) Unsupported();
  // Both corners are inclusive: 0 to 319 makes 320. Swapped corners come out zero or negative,
  // which the check below refuses.
  result.width = xmax - xmin + 1;
  result.height = ymax - ymin + 1;
  // A line must hold the whole row it is cut from.
  if (result.width <= 0 || result.height <= 0 || result.width > result.bytesPerLine) Unsupported();
  return result;
}

void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id) {
  PictureBeingRead reading(id);
  Header header;
  try {
    header = ReadHeader(data, size, size);
  } catch (const PictureRefusal&) {
    BadHeader();
  }
  const int32_t width = header.width;
  const int32_t height = header.height;
  const uint16_t bytesPerLine = header.bytesPerLine;

  ByteCursor file(data, size, &ShortData);
  file.Seek(kHeaderBytes);
  std::vector<uint8_t> line(bytesPerLine);
  // Rows are appended as they decode, so memory grows only with what the file really holds.
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < height; ++y) {
    size_t filled = 0;
    while (filled < line.size()) {
      uint8_t value = file.U8();
      size_t run = 1;
      // The top two bits mark a run and the low six hold its length: 197 then 7 writes five 7s. A
      // 192 is a run of zero, which writes nothing but still uses two bytes.
      if (value >= 192) {
        run = value & 63;
        value = file.U8();
        if (run > line.size() - filled)
          FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 100, "Damaged PCX picture \"%s\"", PictureBeingRead::Id());
      }
      for (size_t i = 0; i < run; ++i) line[filled++] = value;
    }
    // Bytes past the width are line padding and are dropped.
    pixels.insert(pixels.end(), line.begin(), line.begin() + width);
  }

  image.pixels = std::move(pixels);
  image.format = kImageGray8;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = height;
  image.mipLevelCount = 1;
}

}  // namespace Daxo::PCX
