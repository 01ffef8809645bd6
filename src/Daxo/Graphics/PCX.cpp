#include "Daxo/Graphics/PCX.h"

#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/PictureBeingRead.h"
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo::PCX {

namespace {

constexpr size_t kDataOffset = 128;

[[noreturn]] void BadHeader() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 87, "Unsupported PCX picture \"%s\"", PictureBeingRead::Id());
}
[[noreturn]] void ShortData() {
  FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 104, "Truncated PCX picture \"%s\"", PictureBeingRead::Id());
}

}  // namespace

void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id) {
  PictureBeingRead reading(id);
  ByteCursor header(data, size, &BadHeader);
  header.Need(kDataOffset);
  const uint8_t* h = data;
  const int32_t xmin = header.U16At(4), ymin = header.U16At(6);
  const int32_t xmax = header.U16At(8), ymax = header.U16At(10);
  const uint16_t bytesPerLine = header.U16At(66);
  if (h[0] != 10 || h[2] != 1 || h[3] != 8 || h[65] != 1 || header.U16At(68) != 2) BadHeader();
  const int32_t width = xmax - xmin + 1;
  const int32_t height = ymax - ymin + 1;
  // A line must hold the whole row it is cut from.
  if (width <= 0 || height <= 0 || width > bytesPerLine) BadHeader();

  ByteCursor file(data, size, &ShortData);
  file.Seek(kDataOffset);
  std::vector<uint8_t> line(bytesPerLine);
  // Rows are appended as they decode, so memory grows only with what the file really holds.
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < height; ++y) {
    size_t filled = 0;
    while (filled < line.size()) {
      uint8_t value = file.U8();
      size_t run = 1;
      if (value >= 192) {
        run = value & 63;
        value = file.U8();
        if (run > line.size() - filled)
          FATAL_ERROR_DETAIL("Daxo/Graphics/pcx", 100, "Damaged PCX picture \"%s\"", PictureBeingRead::Id());
      }
      for (size_t i = 0; i < run; ++i) line[filled++] = value;
    }
    pixels.insert(pixels.end(), line.begin(), line.begin() + width);
  }

  image.pixels = std::move(pixels);
  image.format = kImageGray8;
  image.width = image.storedWidth = width;
  image.height = image.storedHeight = height;
  image.mipLevelCount = 1;
}

}  // namespace Daxo::PCX
