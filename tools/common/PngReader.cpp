#include "common/PngReader.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "Daxo/OS/FileHandle.h"

namespace OrvaneTools {

RgbaImage PngReader::Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!Daxo::FileHandle::ReadWholeFile(path, bytes)) throw std::runtime_error("cannot open " + path);
  try {
    return Decode(bytes.data(), bytes.size());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path + ": " + error.what());
  }
}

RgbaImage PngReader::Decode(const uint8_t* data, size_t size) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size))
    throw std::runtime_error(std::string("not a PNG file: ") + png.message);
  png.format = PNG_FORMAT_RGBA;
  // The pixels are allocated before any of them is decoded: a header alone must not ask for much. The
  // largest picture the tools read is a full-screen frame; 16 million pixels (64 MB) leave ample room.
  if (png.width > 16384 || png.height > 16384 || uint64_t{png.width} * png.height > (uint64_t{1} << 24)) {
    png_image_free(&png);
    throw std::runtime_error("PNG picture too large");
  }
  RgbaImage image(int(png.width), int(png.height));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("broken PNG file: ") + png.message);
  return image;
}

}  // namespace OrvaneTools
