/*
 * Checks that a typeface measures a font in its own units, keeps the font's bytes, and stops with
 * a fatal report on a font it cannot use. The bytes arrive straight through the constructor,
 * through entries held in memory or made to fail, or through a resource system. The expected line
 * numbers follow the steps of a load: 12 for the size, 15 for the bytes, 22 for opening the font,
 * 28 for 'W' and 33 for 'x'. A wrong number therefore tells which step stopped instead.
 */
#include "Daxo/ResourceSystem/Typeface.h"

#include <gtest/gtest.h>

#include <string>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/MemoryResourceEntry.h"
#include "support/TempDir.h"

namespace {

// A system font, not a fixture: the tests that use it need it installed at this path.
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FontFixture(const std::string& name) {
  return OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("fonts/" + name));
}

// Goes past the entry and its id. The length is passed along because font data contains zero
// bytes.
Daxo::Typeface Measure(const std::string& bytes) {
  return Daxo::Typeface(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(Typeface, MeasuresTheFirstFace) {
  struct Case {
    std::string bytes;
    // All in font units, so the two fonts keep their different scales of 2048 and 1000 to the em.
    // The cap height of 1493 is the height of 'W', as the glyph test below also finds.
    int32_t unitsPerEm, capHeight, xHeight, lineHeight;
  } cases[] = {
      {OrvaneTest::ReadWholeFile(kDejaVuSans), 2048, 1493, 1120, 2384},
      {FontFixture("tiny.ttf"), 1000, 700, 500, 1090},
  };
  for (const Case& c : cases) {
    // Stops at a font file that gave no bytes, before the constructor turns it into a fatal report
    // that hides the cause.
    ASSERT_FALSE(c.bytes.empty());
    const Daxo::Typeface typeface = Measure(c.bytes);
    EXPECT_EQ(typeface.unitsPerEm, c.unitsPerEm);
    EXPECT_EQ(typeface.capHeight, c.capHeight);
    EXPECT_EQ(typeface.xHeight, c.xHeight);
    EXPECT_EQ(typeface.lineHeight, c.lineHeight);
    ASSERT_EQ(typeface.GetSize(), c.bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(typeface.GetData()), typeface.GetSize()), c.bytes);
  }
}

TEST(Typeface, RefusesFontsItCannotMeasure) {
  EXPECT_FATAL_AT(Measure(FontFixture("no-w.ttf")), "Daxo/ResourceSystem/Typeface", 28);
  EXPECT_FATAL_AT(Measure(FontFixture("no-x.ttf")), "Daxo/ResourceSystem/Typeface", 33);
  EXPECT_FATAL_AT(Measure(""), "Daxo/ResourceSystem/Typeface", 22);
  EXPECT_FATAL_AT(Measure("not a font at all, just some text"), "Daxo/ResourceSystem/Typeface", 22);
  const std::string tiny = FontFixture("tiny.ttf");
  // The first 100 bytes still begin like a font, but the tables behind them are cut off, so
  // opening fails just as it does for plain text.
  EXPECT_FATAL_AT(Measure(tiny.substr(0, 100)), "Daxo/ResourceSystem/Typeface", 22);
}

// An entry whose reads fail.
class UnreadableFont : public OrvaneTest::MemoryResourceEntry {
 public:
  // The four bytes of content let the size step pass, so the fault lands on the read.
  UnreadableFont() : MemoryResourceEntry(nullptr, "fonts/gone", ".ttf", "font") {}
  bool Read(void*, uint64_t) override { return false; }
};

// The reports name the font file, and the databases read the same way.
TEST(Typeface, ReportsNameTheFile) {
  const std::string head = "Daxo/ResourceSystem/Typeface";
  OrvaneTest::MemoryResourceEntry text(nullptr, "fonts/text", ".ttf", "not a font at all");
  EXPECT_FATAL_DETAIL(Daxo::Typeface::Create(text), OrvaneTest::FatalHead(head, 22),
                      "Not a typeface: \"fonts/text\"");
  OrvaneTest::MemoryResourceEntry noW(nullptr, "fonts/no-w", ".ttf", FontFixture("no-w.ttf"));
  EXPECT_FATAL_DETAIL(Daxo::Typeface::Create(noW), OrvaneTest::FatalHead(head, 28),
                      "The typeface \"fonts/no-w\" has no 'W'");
  OrvaneTest::MemoryResourceEntry noX(nullptr, "fonts/no-x", ".ttf", FontFixture("no-x.ttf"));
  EXPECT_FATAL_DETAIL(Daxo::Typeface::Create(noX), OrvaneTest::FatalHead(head, 33),
                      "The typeface \"fonts/no-x\" has no 'x'");
  UnreadableFont gone;
  EXPECT_FATAL_DETAIL(Daxo::Typeface::Create(gone), OrvaneTest::FatalHead(head, 15),
                      "Failed to read \"fonts/gone\"");
  // Blob names the file with its extension, while Typeface gives the id alone.
  EXPECT_FATAL_DETAIL(Daxo::Blob::Create(gone), OrvaneTest::FatalHead("Daxo/ResourceSystem/Blob", 12),
                      "Failed to read \"fonts/gone.ttf\"");
}

TEST(Typeface, GlyphMetricsAreUnscaledFontUnits) {
  const std::string bytes = OrvaneTest::ReadWholeFile(kDejaVuSans);
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  // FreeType does not copy the memory it is given, so the bytes must stay alive until the face is
  // done.
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()),
                               0, &face),
            0);
  FT_Set_Pixel_Sizes(face, 0, 13);  // a size on the face changes nothing
  Daxo::GlyphMetrics metrics;
  Daxo::Typeface::GetGlyphMetrics(face, FT_Get_Char_Index(face, 'W'), metrics);
  // At the 13 pixels set above, a scaled advance would be about 2025 * 13 / 2048 = 12.9 pixels, so
  // 2025 can only be font units.
  EXPECT_EQ(metrics.advance, 2025);
  EXPECT_EQ(metrics.bearingY, 1493);
  // Equal to the bearing, since the 'W' stands on the baseline with nothing below it.
  EXPECT_EQ(metrics.height, 1493);
  EXPECT_GT(metrics.width, 0);
  // Glyph indexes in a TrueType font are 16 bits wide, so 100000 is beyond any glyph the face can
  // have.
  EXPECT_FATAL_AT(Daxo::Typeface::GetGlyphMetrics(face, 100000, metrics), "Daxo/ResourceSystem/Typeface", 69);
  // The face belongs to the library and has to go first; ending the library would already free it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// An entry that fails to give its size or its bytes.
class FailingEntry : public OrvaneTest::MemoryResourceEntry {
 public:
  FailingEntry(bool sizeFails, std::string bytes)
      : MemoryResourceEntry(nullptr, "fonts/x", ".ttf", std::move(bytes)), sizeFails_(sizeFails) {}
  // When the size is to fail, the base class is not asked and the caller's variable stays
  // untouched. Otherwise the real size is given and the failure is left to Read.
  bool GetSize(uint64_t& size) override { return !sizeFails_ && MemoryResourceEntry::GetSize(size); }
  bool Read(void*, uint64_t) override { return false; }

 private:
  bool sizeFails_;
};

TEST(Typeface, ReadsItsEntry) {
  OrvaneTest::MemoryResourceEntry entry(nullptr, "fonts/tiny", ".ttf", FontFixture("tiny.ttf"));
  const std::unique_ptr<Daxo::Resource> resource = Daxo::Typeface::Create(entry);
  // Create returns the base type, so the cast also checks that a typeface was really made.
  const auto* typeface = dynamic_cast<const Daxo::Typeface*>(resource.get());
  ASSERT_NE(typeface, nullptr);
  EXPECT_EQ(typeface->capHeight, 700);
  EXPECT_EQ(typeface->GetSize(), FontFixture("tiny.ttf").size());

  // Both failing entries hold a sound font, so the report can only come from the failed call: the
  // size here, the bytes in the next.
  FailingEntry noSize(true, FontFixture("tiny.ttf"));
  EXPECT_FATAL_AT(Daxo::Typeface::Create(noSize), "Daxo/ResourceSystem/Typeface", 12);
  FailingEntry noBytes(false, FontFixture("tiny.ttf"));
  EXPECT_FATAL_AT(Daxo::Typeface::Create(noBytes), "Daxo/ResourceSystem/Typeface", 15);
}

TEST(Typeface, ThroughTheResourceSystem) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("fonts/main.ttf", OrvaneTest::ReadWholeFile(kDejaVuSans));
  dir.WriteFile("fonts/small.otf", FontFixture("tiny.ttf"));
  Daxo::ResourceSystem system;
  system.RegisterFactory(".ttf", &Daxo::Typeface::Create);
  // One factory serves both extensions. The second fixture is a .ttf stored as .otf, which works
  // because the extension only chooses the factory and the bytes decide the rest.
  system.RegisterFactory(".otf", &Daxo::Typeface::Create);
  system.AddPath(dir.path());
  EXPECT_EQ(system.GetOrFail<Daxo::Typeface>("fonts/main")->unitsPerEm, 2048);
  EXPECT_EQ(system.GetOrFail<Daxo::Typeface>("fonts/small")->unitsPerEm, 1000);
  // A typeface is a blob of the font file's bytes.
  EXPECT_EQ(system.GetOrFail<Daxo::Blob>("fonts/small")->GetSize(), FontFixture("tiny.ttf").size());
}

}  // namespace
