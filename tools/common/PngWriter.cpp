#include "common/PngWriter.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

#include "Daxo/OS/AtomicFile.h"

namespace OrvaneTools {

std::vector<uint8_t> PngWriter::Encode(const RgbaImage& image, Packing packing) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (packing == Packing::kFast) png.flags = PNG_IMAGE_FLAG_FAST;
  // One pass into a buffer of the largest size the picture can take: asking libpng for the size first
  // would compress the whole picture twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  bytes.resize(size);
  return bytes;
}

bool PngWriter::Write(const std::string& path, const RgbaImage& image, Packing packing) {
  std::vector<uint8_t> bytes = Encode(image, packing);
  return Daxo::AtomicFile::Write(path, bytes.data(), bytes.size());
}

}  // namespace OrvaneTools
