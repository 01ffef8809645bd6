// orvane-data image FILE OUT.png: decodes a picture file as the game does and writes it as PNG.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Verb.h"
#include "common/ImageDecoder.h"
#include "common/PngWriter.h"

namespace {

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: orvane-data image FILE OUT.png\n");
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orvane-data: cannot open %s\n", args[0].c_str());
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path path(args[0]);
  Daxo::Image image;
  image.LoadFromMemory(path.extension().string(), path.stem().string(), bytes.data(), bytes.size());
  try {
    if (!OrvaneTools::PngWriter::Write(args[1], OrvaneTools::ImageDecoder::ToRgba(image))) {
      std::fprintf(stderr, "orvane-data: cannot write %s\n", args[1].c_str());
      return 1;
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "orvane-data: %s\n", error.what());
    return 1;
  }
  std::printf("%s: format %d, %dx%d (stored %dx%d), %d level(s)\n", args[0].c_str(), image.format,
              image.width, image.height, image.storedWidth, image.storedHeight, image.mipLevelCount);
  return 0;
}

OrvaneData::RegisterVerb reg({"image", "FILE OUT.png",
                              "decodes a picture file (DDS, KTX, BMP, PCX) and writes it as PNG", &Run});

}  // namespace
