// The picture dispatch on arbitrary bytes: the first byte picks the extension the entry has, the rest
// is the file; the image factory reads the entry and decodes it by that extension. The header rule,
// which the opening of a world runs on the file's first bytes alone, must agree: a file it refuses
// never decodes, and a DDS or BMP file it takes always does.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Daxo/Graphics/Image.h"
#include "support/Fuzz.h"
#include "support/MemoryResourceEntry.h"

ORVANE_FUZZ_TARGET(data, size) {
  static const char* const kExtensions[] = {".dds", ".ktx", ".bmp", ".pcx", ".png"};
  if (size == 0) return;
  const std::string extension = kExtensions[data[0] % (sizeof(kExtensions) / sizeof(kExtensions[0]))];
  const uint8_t* file = data + 1;
  const size_t fileSize = size - 1;
  const std::string fault =
      Daxo::Image::CheckHeader(extension, file, std::min(fileSize, Daxo::Image::kHeadBytes), fileSize);
  OrvaneTest::MemoryResourceEntry entry(nullptr, "pictures/fuzz", extension,
                                        std::string(reinterpret_cast<const char*>(file), fileSize));
  bool decoded = false;
  try {
    Daxo::Image::Create(entry);
    decoded = true;
  } catch (const OrvaneTest::FatalErrorException&) {
  }
  if (decoded && !fault.empty()) std::abort();
  if (!decoded && fault.empty() && (extension == ".dds" || extension == ".bmp")) std::abort();
}
