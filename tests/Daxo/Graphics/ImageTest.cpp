/*
 * Covers how a picture gets from a file or resource entry into an Image: the extension picks the
 * DDS, BMP, PCX or KTX reader, and a refusal ends in a fatal error that names the picture. It also
 * covers the checks that judge a file without building an Image, and holds them to the same
 * verdicts as the readers. The later tests run the same path through the resource system, where an
 * id without extension is matched to a file and a registered factory makes the object. Fixture
 * files are used whole, cut short or patched at a byte offset.
 */
#include "Daxo/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "PictureBytes.h"
#include "support/FatalHook.h"
#include "support/MemoryResourceEntry.h"
#include "support/TempDir.h"

namespace {

using PictureTest::Bytes;
using PictureTest::Put32;

// The match is case-sensitive: the same sound DDS bytes load as ".dds" and are refused as ".DDS",
// so only the extension can be the cause.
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
  // A refusal by the DDS reader does not leave LoadFromMemory as InvalidFormatError. It becomes a
  // fatal error of Image with the picture's id added, since the reader is given only the bytes.
  EXPECT_FATAL(image.LoadFromMemory(".dds", "walls/stone", bmp.data(), bmp.size()),
               OrvaneTest::FatalHead("Daxo/Graphics/Image", 130) + " (Invalid DDS format: walls/stone)");
  EXPECT_FATAL(image.LoadFromMemory(".ktx", "walls/moss", bmp.data(), bmp.size()),
               OrvaneTest::FatalHead("Daxo/Graphics/Image", 139) + " (Failed to load texture: walls/moss)");
}

// Returns the bytes as a string, which is the form that MemoryResourceEntry and TempDir::WriteFile
// are given here.
std::string FixtureText(const std::string& name) {
  return OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/" + name));
}

TEST(Image, CreateReadsTheEntryItWasMadeFrom) {
  OrvaneTest::MemoryResourceEntry entry(nullptr, "walls/stone", ".bmp", FixtureText("rgb24.bmp"));
  const std::unique_ptr<Daxo::Resource> resource = Daxo::Image::Create(entry);
  const auto* image = dynamic_cast<const Daxo::Image*>(resource.get());
  ASSERT_NE(image, nullptr);
  // The image keeps the address of its entry and not a copy, so the entry has to outlive any use
  // of source.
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
  // Returns false without touching the buffer, so the "BM" given to the constructor never reaches
  // a reader.
  bool ReadAll(std::vector<uint8_t>&, uint64_t) override { return false; }
};

// The order of the steps matters, as one image goes through them all: no source gives 118, a
// failed read 123, and a second load 119.
TEST(Image, LoadNeedsAnEmptyImageWithASource) {
  Daxo::Image image;
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 118);
  UnreadableEntry unreadable;
  image.source = &unreadable;
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 123);
  OrvaneTest::MemoryResourceEntry entry(nullptr, "x", ".bmp", FixtureText("rgb24.bmp"));
  image.source = &entry;
  // This load succeeds only if the failed read before it left the image empty. Otherwise it would
  // already stop with 119.
  image.Load();
  EXPECT_FATAL_AT(image.Load(), "Daxo/Graphics/Image", 119);
}

// A picture the readers refuse, or cannot read, is named in the report.
TEST(Image, ReportsNameThePicture) {
  const Bytes rgb24 = PictureTest::FixtureBytes("rgb24.bmp");
  // The source and line are those of the code that refused, a reader or Image itself, while the
  // detail text carries the id. The cut BMP keeps 60 bytes, its 54-byte header and 6 bytes of
  // rows, so it fails as truncated and not as unsupported.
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

// size must not exceed the file's length, or the end iterator would lie past the data.
Bytes Cut(const Bytes& file, size_t size) {
  return Bytes(file.begin(), file.begin() + size);
}

// The rule a world's opening runs on a picture's first bytes and its size: it refuses what the reader
// refuses, says why, and never needs the pixels to do it.
TEST(Image, TheHeaderRuleJudgesAFileByItsFirstBytesAsItsReaderDoes) {
  const Bytes dds = PictureTest::FixtureBytes("dxt1.dds");   // 8 x 8 DXT1: 128 + 4 blocks of 8 bytes
  const Bytes bmp = PictureTest::FixtureBytes("rgb24.bmp");  // 5 x 3, 24 bits: 54 + 3 rows of 16 bytes
  ASSERT_EQ(dds.size(), 160u);
  ASSERT_EQ(bmp.size(), 102u);
  Bytes dxt6 = dds;
  // Byte 87 is the last of the four that begin at 84, so DXT1 becomes DXT6.
  dxt6[87] = '6';
  // With width 64 the header asks for 16 blocks across and 2 down. 32 blocks of 8 bytes plus the
  // 128 before them make the 384 bytes the message reports.
  Bytes wide = dds;
  Put32(wide, 16, 64);  // 64 x 8: 16 blocks
  Bytes bits16 = bmp;
  PictureTest::Put16(bits16, 28, 16);
  // Three rows of 16 bytes starting at 90 would end at 138, beyond the 102 bytes the file has.
  Bytes farRows = bmp;
  Put32(farRows, 10, 90);  // the rows said to start at 90
  const std::string noDds = "its header is no DDS header of DXT1 to DXT5 blocks that the reader takes";
  const std::string noBmp =
      "its header is no BMP header of 24 or 32 bits or black and white that the reader takes";
  struct Case {
    const char* what;
    const char* extension;
    Bytes file;
    std::string fault;
  } cases[] = {
      {"a sound DDS", ".dds", dds, ""},
      {"a sound BMP", ".bmp", bmp, ""},
      {"DDS of another block kind", ".dds", dxt6, noDds},
      {"DDS cut inside its blocks", ".dds", Cut(dds, 150),
       "it is cut short: its header promises 160 bytes, the file holds 150"},
      {"DDS wider than its blocks", ".dds", wide,
       "it is cut short: its header promises 384 bytes, the file holds 160"},
      {"DDS cut inside its header", ".dds", Cut(dds, 100), "it ends inside its DDS header"},
      {"BMP of 16 bits", ".bmp", bits16, noBmp},
      {"BMP cut inside its rows", ".bmp", Cut(bmp, 80),
       "it is cut short: its header promises 102 bytes, the file holds 80"},
      {"BMP whose rows start late", ".bmp", farRows,
       "it is cut short: its header promises 138 bytes, the file holds 102"},
      {"BMP cut inside its header", ".bmp", Cut(bmp, 20), "it ends inside its BMP header"},
      {"a BMP named as DDS", ".dds", bmp, noDds},
      {"PCX text", ".pcx", Bytes(200, 'x'),
       "its header is no PCX header of 8-bit grey lines that the reader takes"},
      {"another kind", ".png", bmp, "no picture reader takes a \".png\" file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check gets at most kHeadBytes of data but is told the full file size, which is how it
    // can report a cut file without seeing the rows.
    const size_t head = std::min(c.file.size(), Daxo::Image::kHeadBytes);
    EXPECT_EQ(Daxo::Image::CheckHeader(c.extension, c.file.data(), head, c.file.size()), c.fault);
    // Handing over the whole file must not change the verdict, so the rule may not depend on bytes
    // beyond the head.
    EXPECT_EQ(Daxo::Image::CheckHeader(c.extension, c.file.data(), c.file.size(), c.file.size()), c.fault);
    // The real reader is the yardstick: it must refuse exactly those files for which the header
    // check gives a fault. If a reader's rules change, the check has to change with them, or this
    // fails.
    bool refused = false;
    try {
      Daxo::Image image;
      image.LoadFromMemory(c.extension, "pictures/x", c.file.data(), c.file.size());
    } catch (const OrvaneTest::FatalErrorException&) {
      refused = true;
    }
    EXPECT_EQ(refused, !c.fault.empty());
  }
}

// The resource system's file of an id, judged before anything is made of it: an extension that makes
// no picture is refused too, and so is an id no file holds.
TEST(Image, CheckResourceJudgesTheFileALoadWouldRead) {
  OrvaneTest::TempDir dir;
  const Bytes dds = PictureTest::FixtureBytes("dxt1.dds");
  dir.WriteFile("pictures/good.bmp", FixtureText("rgb24.bmp"));
  // 150 of the fixture's 160 bytes, so the header is whole and the last block is not.
  dir.WriteFile("pictures/cut.dds", std::string(dds.begin(), dds.begin() + 150));
  dir.WriteFile("pictures/sound.wav", "RIFF");
  dir.WriteFile("pictures/texture.ktx", "KTX");
  Daxo::ResourceSystem system;
  // No factory is registered for ".ktx", while ".wav" has one that makes a Blob. Both files are
  // still found and refused with the same wording.
  system.RegisterFactory(".dds", &Daxo::Image::Create);
  system.RegisterFactory(".bmp", &Daxo::Image::Create);
  system.RegisterFactory(".wav", &Daxo::Blob::Create);
  system.AddPath(dir.path());
  const struct {
    const char* id;
    std::string file;
    std::string fault;
  } cases[] = {
      {"pictures/good", dir / "pictures/good.bmp", ""},
      {"pictures/cut", dir / "pictures/cut.dds",
       "it is cut short: its header promises 160 bytes, the file holds 150"},
      {"pictures/sound", dir / "pictures/sound.wav", "no picture is read from a \".wav\" file"},
      {"pictures/texture", dir / "pictures/texture.ktx", "no picture is read from a \".ktx\" file"},
      {"pictures/missing", "pictures/missing", "no file holds it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // CheckResource fills this with the path of the file it judged. When no file holds the id, it
    // gets the id itself, as the last case expects.
    std::string file;
    EXPECT_EQ(Daxo::Image::CheckResource(system, c.id, file), c.fault);
    EXPECT_EQ(file, c.file);
  }
}

TEST(Image, ThroughTheResourceSystemByExtension) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("pictures/plain.bmp", FixtureText("rgb24.bmp"));
  dir.WriteFile("pictures/blocks.dds", FixtureText("dxt1.dds"));
  // The same bytes as blocks.dds, so only the upper-case extension differs.
  dir.WriteFile("pictures/upper.DDS", FixtureText("dxt1.dds"));
  Daxo::ResourceSystem system;
  system.RegisterFactory(".dds", &Daxo::Image::Create);
  system.RegisterFactory(".bmp", &Daxo::Image::Create);
  system.AddPath(dir.path());
  EXPECT_EQ(system.Load<Daxo::Image>("pictures/plain")->format, Daxo::kImageBgrx8);
  EXPECT_EQ(system.Load<Daxo::Image>("pictures/blocks")->format, Daxo::kImageDxt1);
  // The resource system looks for a factory by exact extension and stops here itself, so Image's
  // own check of the extension is never reached.
  EXPECT_FATAL_DETAIL(system.Load("pictures/upper"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem", 88),
                      "Unkown resource type: .DDS");
}

}  // namespace
