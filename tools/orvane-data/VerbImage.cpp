// orvane-data image: decodes one picture of a resource folder or archive as the game does and writes it
// as PNG.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Location.h"
#include "Verb.h"
#include "common/ImageDecoder.h"
#include "common/PngWriter.h"

namespace OrvaneData {
namespace {

int RunImage(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: orvane-data image LOCATION ID OUT.png\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  const std::string& id = args[1];
  LocatedEntry found = FindInLocation(args[0], id);
  if (!found.entry) return 1;
  Daxo::ResourceEntry* entry = found.entry;
  // Whatever the extension: ".ktx" and ".pcx" pictures decode here too, unlike in the game.
  const std::unique_ptr<Daxo::Resource> resource = Daxo::Image::Create(*entry);
  const auto& image = static_cast<const Daxo::Image&>(*resource);
  try {
    if (!OrvaneTools::PngWriter::Write(args[2], OrvaneTools::ImageDecoder::ToRgba(image))) {
      std::fprintf(stderr, "orvane-data: cannot write %s\n", args[2].c_str());
      return 1;
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "orvane-data: %s\n", error.what());
    return 1;
  }
  std::printf("%s%s: format %d, %dx%d (stored %dx%d), %d level(s)\n", id.c_str(),
              entry->GetExtension().c_str(), image.format, image.width, image.height, image.storedWidth,
              image.storedHeight, image.mipLevelCount);
  return 0;
}

RegisterVerb imageVerb(
    {"image", "LOCATION ID OUT.png",
     "decodes the picture ID (DDS, BMP, KTX, PCX) of a resource folder or archive and writes it as PNG "
     "(DXT blocks decoded, first level only)",
     &RunImage});

}  // namespace
}  // namespace OrvaneData
