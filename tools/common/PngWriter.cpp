#include "common/PngWriter.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

#include "Daxo/OS/AtomicFile.h"

namespace OrvaneTools {

std::vector<uint8_t> PngWriter::Encode(const RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  bytes.resize(size);
  return bytes;
}

bool PngWriter::Write(const std::string& path, const RgbaImage& image) {
  std::vector<uint8_t> bytes = Encode(image);
  return Daxo::AtomicFile::Write(path, bytes.data(), bytes.size());
}

}  // namespace OrvaneTools
