#include "support/FontResources.h"

#include <filesystem>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"
#include "common/BmpWriter.h"

namespace OrvaneTest {

namespace {
constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu/";
}

FontResources::FontResources() {
  static bool rangeAdded = false;
  if (!rangeAdded) Daxo::FontBuilder::Instance().AddBasicLatinRange();
  rangeAdded = true;

  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  resources.RemovePaths();
  resources.ClearCache();
  resources.RegisterFactory(".ttf", &Daxo::Typeface::Create);
  resources.RegisterFactory(".bmp", &Daxo::Image::Create);
  std::filesystem::create_directories(dir / "fonts/images");
  std::filesystem::copy_file(std::string(kFonts) + "DejaVuSans.ttf", dir / "fonts/orvane.ttf");
  std::filesystem::copy_file(std::string(kFonts) + "DejaVuSansMono.ttf", dir / "fonts/mono.ttf");
  OrvaneTools::RgbaImage picture(4, 4);
  for (const char* name : {"gold", "cube", "wand", "scroll"}) {
    std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(picture, 32);
    dir.WriteFile(std::string("fonts/images/") + name + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
}

FontResources::~FontResources() {
  Daxo::ResourceSystem::Instance().RemovePaths();
  Daxo::ResourceSystem::Instance().ClearCache();
}

void FontResources::AddPictures(std::initializer_list<std::string> ids) {
  const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
  for (const std::string& id : ids) dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
}

void FontResources::Mount() {
  Daxo::ResourceSystem::Instance().AddPath(dir.path());
}

}  // namespace OrvaneTest
