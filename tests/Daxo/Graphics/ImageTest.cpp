#include "Daxo/Graphics/Image.h"

#include <gtest/gtest.h>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "PictureBytes.h"
#include "support/FatalHook.h"
#include "support/MemoryResourceEntry.h"
#include "support/TempDir.h"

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

std::string FixtureText(const std::string& name) {
  return OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/" + name));
}

TEST(Image, CreateReadsTheEntryItWasMadeFrom) {
  OrvaneTest::MemoryResourceEntry entry(nullptr, "walls/stone", ".bmp", FixtureText("rgb24.bmp"));
  const std::unique_ptr<Daxo::Resource> resource = Daxo::Image::Create(entry);
  const auto* image = dynamic_cast<const Daxo::Image*>(resource.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->source, &entry);
  EXPECT_EQ(image->format, Daxo::kImageBgrx8);
  EXPECT_EQ(image->width, 5);
  EXPECT_EQ(image->mipLevelCount, 1);

  OrvaneTest::MemoryResourceEntry broken(nullptr, "walls/moss", ".dds", FixtureText("rgb24.bmp"));
  EXPECT_FATAL(Daxo::Image::Create(broken),
               OrvaneTest::FatalHead("Daxo/Graphics/Image", 130) + " (Invalid DDS format: walls/moss)");
}

// An entry whose reads fail.
class UnreadableEntry : public OrvaneTest::MemoryResourceEntry {
 public:
  UnreadableEntry() : MemoryResourceEntry(nullptr, "x", ".bmp", "BM") {}
  bool ReadAll(std::vector<uint8_t>&, uint64_t) override { return false; }
};

TEST(Image, LoadNeedsAnEmptyImageWithASource) {
  Daxo::Image image;
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 118);
  UnreadableEntry unreadable;
  image.source = &unreadable;
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 123);
  OrvaneTest::MemoryResourceEntry entry(nullptr, "x", ".bmp", FixtureText("rgb24.bmp"));
  image.source = &entry;
  image.Load();
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 119);
}

// A picture the readers refuse, or cannot read, is named in the report.
TEST(Image, ReportsNameThePicture) {
  const Bytes rgb24 = PictureTest::FixtureBytes("rgb24.bmp");
  struct Case {
    const char* id;
    const char* extension;
    std::string bytes;
    const char* source;
    int line;
    const char* detail;
  };
  const Case cases[] = {
      {"walls/pal8", ".bmp", FixtureText("pal8.bmp"), "Daxo/Graphics/BMP", 384,
       "Unsupported BMP picture \"walls/pal8\""},
      {"walls/cut", ".bmp", std::string(rgb24.begin(), rgb24.begin() + 60), "Daxo/Graphics/BMP", 391,
       "Truncated BMP picture \"walls/cut\""},
      {"walls/text", ".pcx", std::string(200, 'x'), "Daxo/Graphics/pcx", 87,
       "Unsupported PCX picture \"walls/text\""},
      {"walls/odd", ".tga", FixtureText("rgb24.bmp"), "Daxo/Graphics/Image", 150,
       "Unknown picture type \".tga\" of \"walls/odd\""},
  };
  for (const Case& c : cases) {
    OrvaneTest::MemoryResourceEntry entry(nullptr, c.id, c.extension, c.bytes);
    EXPECT_FATAL_DETAIL(Daxo::Image::Create(entry), OrvaneTest::FatalHead(c.source, c.line), c.detail);
  }
  UnreadableEntry unreadable;
  EXPECT_FATAL_DETAIL(Daxo::Image::Create(unreadable), OrvaneTest::FatalHead("Daxo/Graphics/Image", 123),
                      "Failed to read \"x\"");
}

TEST(Image, ThroughTheResourceSystemByExtension) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("pictures/plain.bmp", FixtureText("rgb24.bmp"));
  dir.WriteFile("pictures/blocks.dds", FixtureText("dxt1.dds"));
  dir.WriteFile("pictures/upper.DDS", FixtureText("dxt1.dds"));
  Daxo::ResourceSystem system;
  system.RegisterFactory(".dds", &Daxo::Image::Create);
  system.RegisterFactory(".bmp", &Daxo::Image::Create);
  system.AddPath(dir.path());
  EXPECT_EQ(system.Load<Daxo::Image>("pictures/plain")->format, Daxo::kImageBgrx8);
  EXPECT_EQ(system.Load<Daxo::Image>("pictures/blocks")->format, Daxo::kImageDxt1);
  EXPECT_FATAL_DETAIL(system.Load("pictures/upper"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem", 88),
                      "Unkown resource type: .DDS");
}

}  // namespace
