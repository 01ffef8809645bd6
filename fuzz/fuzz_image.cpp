// The picture dispatch on arbitrary bytes: the first byte picks the extension the entry has, the rest
// is the file; the image factory reads the entry and decodes it by that extension.
#include <string>

#include "Daxo/Graphics/Image.h"
#include "support/Fuzz.h"
#include "support/MemoryResourceEntry.h"

ORVANE_FUZZ_TARGET(data, size) {
  static const char* const kExtensions[] = {".dds", ".ktx", ".bmp", ".pcx", ".png"};
  if (size == 0) return;
  const char* extension = kExtensions[data[0] % (sizeof(kExtensions) / sizeof(kExtensions[0]))];
  OrvaneTest::MemoryResourceEntry entry(nullptr, "pictures/fuzz", extension,
                                        std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  Daxo::Image::Create(entry);
}
