/*
 * Fills a temporary folder with fonts and blank pictures and prepares the process-wide resource
 * system to load them. The constructor resets that system, registers the factories and writes the
 * files; nothing in the folder is searchable until Mount adds its path. The destructor drops all
 * paths and the whole cache, not just its own, so two of these objects alive together would undo
 * each other's set-up.
 */
#include "support/FontResources.h"

#include <filesystem>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"
#include "Main/GameSetup.h"
#include "common/BmpWriter.h"
#include "common/FontFigures.h"

namespace OrvaneTest {

namespace {
constexpr const char* kFonts = "/usr/share/fonts/truetype/dejavu/";
}

FontResources::FontResources() {
  // The same once-per-process code points as the game's own set-up, so either may come first.
  GameSetup::PrepareFontBuilder();

  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  // Paths and cached resources left by an earlier test would otherwise answer for the same ids.
  resources.RemovePaths();
  resources.ClearCache();
  resources.RegisterFactory(".ttf", &Daxo::Typeface::Create);
  resources.RegisterFactory(".bmp", &Daxo::Image::Create);
  std::filesystem::create_directories(dir / "fonts/images");
  const std::vector<uint8_t> typeface = OrvaneTools::FontFigures::SampleTypeface();
  dir.WriteFile("fonts/orvane.ttf", std::string(typeface.begin(), typeface.end()));
  // This overload throws when the system font is not installed, which ends the construction.
  std::filesystem::copy_file(std::string(kFonts) + "DejaVuSansMono.ttf", dir / "fonts/mono.ttf");
  OrvaneTools::RgbaImage picture(4, 4);
  for (const char* name : {"gold", "cube", "wand", "scroll"}) {
    std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(picture, 32);
    dir.WriteFile(std::string("fonts/images/") + name + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
}

FontResources::~FontResources() {
  // The body runs before the member folder is destroyed, so the system lets go of the path first.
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
