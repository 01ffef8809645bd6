#include "Daxo/Graphics/Image.h"

#include <gtest/gtest.h>

#include "PictureBytes.h"
#include "support/FatalHook.h"

namespace {

using PictureTest::Bytes;

TEST(Image, ChoosesTheReaderByTheExactExtension) {
  struct Case {
    const char* extension;
    const char* file;
    int32_t format;
  } cases[] = {
      {".dds", "dxt1.dds", Daxo::kImageDxt1},
      {".bmp", "rgb24.bmp", Daxo::kImageBgrx8},
      {".pcx", "indexed.pcx", Daxo::kImageGray8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const Bytes file = PictureTest::FixtureBytes(c.file);
    Daxo::Image image;
    image.LoadFromMemory(c.extension, "pictures/x", file.data(), file.size());
    EXPECT_EQ(image.format, c.format);
    EXPECT_FALSE(image.pixels.empty());
  }
  const Bytes dds = PictureTest::FixtureBytes("dxt1.dds");
  Daxo::Image image;
  EXPECT_FATAL_AT(image.LoadFromMemory(".DDS", "pictures/x", dds.data(), dds.size()), "Daxo/Graphics/Image",
                  150);
  EXPECT_FATAL_AT(image.LoadFromMemory(".png", "pictures/x", dds.data(), dds.size()), "Daxo/Graphics/Image",
                  150);
}

TEST(Image, ReaderRefusalsNameThePicture) {
  const Bytes bmp = PictureTest::FixtureBytes("rgb24.bmp");
  Daxo::Image image;
  EXPECT_FATAL(image.LoadFromMemory(".dds", "walls/stone", bmp.data(), bmp.size()),
               OrvaneTest::FatalHead("Daxo/Graphics/Image", 130) + " (Invalid DDS format: walls/stone)");
  EXPECT_FATAL(image.LoadFromMemory(".ktx", "walls/moss", bmp.data(), bmp.size()),
               OrvaneTest::FatalHead("Daxo/Graphics/Image", 139) + " (Failed to load texture: walls/moss)");
}

}  // namespace
