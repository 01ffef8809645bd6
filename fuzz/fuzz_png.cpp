// The PNG reader of the tools (orvane-data compare) on arbitrary bytes: a picture or its error.
#include <stdexcept>

#include "common/PngReader.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  try {
    OrvaneTools::RgbaImage image = OrvaneTools::PngReader::Decode(data, size);
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
}
