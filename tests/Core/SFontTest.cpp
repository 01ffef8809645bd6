/*
 * Checks SFont's measuring, line breaking, wrapping, drawing and colours, mostly against a
 * hand-made font whose advances are small round numbers. The fixture binds a recording host and
 * installs that font directly, so no resource folder is needed. Line breaks found by FindLineBreak
 * can be compared with what MeasureTextBlock, WrapText and DrawTextInRect make of similar texts,
 * and drawn lines arrive at the host, which copies them for comparison. Other tests cover the
 * bitmap font used when no engine font is installed, and a font built from DejaVu Sans with random
 * texts.
 */
#include "Core/SFont.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "Core/NumberGlyphMap.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using Daxo::Font;
using Daxo::GlyphMetrics;

// Records the lines the font hands to the display.
class RecordingHost : public SFontHost {
 public:
  struct Line {
    int32_t x;
    int32_t y;
    std::string text;
    uint32_t colour;
  };
  float GetScale() const override { return scale; }
  std::string GetFontName() const override { return "none"; }
  void DrawTextRecord(const SFontDrawState& state) override {
    // The state holds only a pointer to the text, so the string is copied here to stay valid after
    // the call. Of the gradient only the first colour is kept.
    lines.push_back({state.x, state.y, *state.text, state.gradient[0]});
  }
  float scale = 1.0f;
  std::vector<Line> lines;
};

// A font where one font unit is one logical unit at scale 1:
// 'x' and the other letters advance 10 with all 10 inked; 'i' advances 1, inked; the space
// advances 5, blank; '4' advances 7 with 1 of bearing and 5 inked.
std::unique_ptr<Font> MakeFont(int32_t unitsPerEm = 100) {
  auto font = std::make_unique<Font>();
  font->unitsPerEm = unitsPerEm;
  // With emSize equal to unitsPerEm, one font unit becomes one pixel, so expected values can be
  // read straight from the metrics.
  font->emSize = static_cast<float>(unitsPerEm);
  font->ascender = 80;
  font->descender = -21;
  font->lineHeight = 120;
  font->faceHeight = 120;
  std::map<uint32_t, GlyphMetrics> glyphs;
  for (uint32_t c = 'a'; c <= 'z'; ++c) glyphs[c] = {10, 0, 70, 10, 70};
  for (uint32_t c = 'A'; c <= 'Z'; ++c) glyphs[c] = {10, 0, 70, 10, 70};
  // Replaces the entry the loop above made for 'i'; the map keeps one entry per code.
  glyphs['i'] = {1, 0, 70, 1, 70};
  glyphs[' '] = {5, 0, 0, 0, 0};
  glyphs['4'] = {7, 1, 70, 5, 70};
  // Must be pushed first: the index table below is filled with 0, so a code without a glyph of its
  // own lands on entry 0 and advances 3.
  font->glyphs.push_back({3, 0, 0, 0, 0});  // missing glyph: blank
  font->glyphIndices.assign(Font::kPageSize, 0);
  font->pageOffsets = {0};
  for (const auto& [code, metrics] : glyphs) {
    // The index is taken before the push, so it equals the position the glyph is about to get.
    font->glyphIndices[code] = static_cast<uint32_t>(font->glyphs.size());
    font->glyphs.push_back(metrics);
  }
  return font;
}

class SFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bind and InstallFont stand in for Attach, which would load a font by the host's name.
    font.Bind(&host, nullptr);
    Install(*engineFont);
  }
  void Install(const Font& f) {
    // The order matters, since a code finds its picture by slot: gold comes first and is what code
    // 9 returns.
    Daxo::Image* const pictures[SFont::kPictureCount] = {&gold, &cube, &wand, &scroll};
    font.InstallFont(&f, pictures);
  }

  RecordingHost host;
  SFont font;
  // InstallFont takes plain pointers, so the fixture owns the font and the images for as long as
  // the test uses them.
  std::unique_ptr<Font> engineFont = MakeFont();
  Daxo::Image gold, cube, wand, scroll;
};

TEST_F(SFontTest, MetricsFollowTheScale) {
  EXPECT_EQ(font.GetAscent(), 80);
  EXPECT_EQ(font.GetDescent(), -21);
  EXPECT_EQ(font.GetLineHeight(), 120);
  // 80 above the baseline plus 21 below it.
  EXPECT_EQ(font.GetTextHeight(), 101);
  // Five percent of 101, truncated.
  EXPECT_EQ(font.GetOutlineSize(), 5);
  host.scale = 2.0f;
  EXPECT_EQ(font.GetAscent(), 40);
  EXPECT_EQ(font.GetDescent(), -11);  // -10.5 rounds down
  EXPECT_EQ(font.GetLineHeight(), 60);
  // 40 above the baseline and 11 below it, each already rounded outward.
  EXPECT_EQ(font.GetTextHeight(), 51);
  // The outline size is taken when the font is installed.
  EXPECT_EQ(font.GetOutlineSize(), 5);
  Install(*engineFont);
  // Installing again takes the size from the current height: 51 x 5 / 100 = 2.55, cut to 2.
  EXPECT_EQ(font.GetOutlineSize(), 2);
}

TEST_F(SFontTest, TextHeightPercentIsAtLeastOne) {
  struct Case {
    float scale;
    int32_t percent;
    int32_t expected;
  };
  // Text height 101 at scale 1, 26 at scale 4.
  for (const Case& c : std::vector<Case>{{1.0f, 50, 50}, {1.0f, 100, 101}, {1.0f, 0, 1}, {4.0f, 1, 1}}) {
    host.scale = c.scale;
    // The percentage is truncated and then raised to at least 1: 101 x 50 / 100 gives 50, while 26
    // x 1 / 100 gives 0 and so becomes 1.
    EXPECT_EQ(font.GetTextHeightPercent(c.percent), c.expected) << c.scale << " " << c.percent;
  }
}

TEST_F(SFontTest, InkWidthLeavesOutBlanksAndBearings) {
  struct Case {
    const char* text;
    int32_t ink;
    int32_t advance;
  };
  // Ink runs from the first inked edge to the last, while the advance adds up whole glyphs. For "
  // xx  " the advance is 5 + 10 + 10 + 5 + 5 = 35 and the ink 20. In "x4" the bearing of '4' lies
  // between inked parts and counts, 10 + 1 + 5 = 16, but the blank unit after its ink does not.
  for (const Case& c : std::vector<Case>{{"   ", 0, 15},
                                         {"x", 10, 10},
                                         {" xx  ", 20, 35},
                                         {"4", 5, 7},
                                         {"x4", 16, 17},
                                         {"\x12", 5, 7},      // a number glyph measures as '4'
                                         {"\xa4", 5, 7},      // so does its light-blue form
                                         {"\x09", 74, 86},    // gold: 860, 60 and 743 thousandths of 100
                                         {"\x94x", 84, 84}})  // the cube has no left bearing
  {
    EXPECT_EQ(font.GetTextWidth(c.text), c.ink) << c.text;
    EXPECT_EQ(font.GetAdvanceWidth(c.text), c.advance) << c.text;
  }
  host.scale = 3.0f;
  EXPECT_EQ(font.GetTextWidth("x"), 4);  // 3.33 rounds up
}

TEST_F(SFontTest, PictureGlyphsScaleToTheFont) {
  std::unique_ptr<Font> large = MakeFont(2048);
  Install(*large);
  const SPictureGlyph* gold = font.GetFace().FindPicture(9);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->advance, 1761);  // 2048 x 860 / 1000, truncated
  // 2048 x 60 / 1000 = 122.88, truncated rather than rounded, as is the width below from 1521.66.
  EXPECT_EQ(gold->leftBearing, 122);
  EXPECT_EQ(gold->topBearing, 1331);
  EXPECT_EQ(gold->width, 1521);
  EXPECT_EQ(gold->picture, &this->gold);
  EXPECT_EQ(font.GetFace().FindPicture(148)->topBearing, 1228);
  EXPECT_EQ(font.GetFace().FindPicture(181)->advance, 1884);
  EXPECT_EQ(font.GetFace().FindPicture(182)->advance, 1863);
  // A code without a picture gives null, so callers have to check the result.
  EXPECT_EQ(font.GetFace().FindPicture(10), nullptr);
  // The driver's advance: pixels of the built font, pictures looked up as they stand.
  EXPECT_FLOAT_EQ(font.GetFace().GetCharAdvance(9), 1761.0f);
  EXPECT_FLOAT_EQ(font.GetFace().GetCharAdvance('4'), 7.0f);
  // Text measuring turns byte 18 into '4' before the lookup, but this call does not, so the same
  // code yields 3 here and not 7.
  EXPECT_FLOAT_EQ(font.GetFace().GetCharAdvance(18), 3.0f);  // not mapped: the missing glyph
}

TEST(NumberGlyphMaps, MapDigitsAndSigns) {
  // Codes 14 to 30 make seventeen entries: ten digits followed by seven signs. The second map has
  // the same number, with its digits starting at 160 and its signs running from 130 to 136.
  EXPECT_EQ(NumberGlyphMap1.size(), 17u);
  EXPECT_EQ(NumberGlyphMap2.size(), 17u);
  EXPECT_EQ(MapNumberGlyph(14), '0');
  EXPECT_EQ(MapNumberGlyph(23), '9');
  EXPECT_EQ(MapNumberGlyph(24), 'K');
  EXPECT_EQ(MapNumberGlyph(30), '.');
  EXPECT_EQ(MapNumberGlyph(160), '0');
  EXPECT_EQ(MapNumberGlyph(130), 'K');
  EXPECT_EQ(MapNumberGlyph(136), '.');
  // A code in neither map comes back unchanged, so ordinary text can pass through the mapping.
  EXPECT_EQ(MapNumberGlyph(137), 137);
  EXPECT_EQ(MapNumberGlyph('A'), 'A');
}

TEST(SFontWithoutEngineFont, MeasuresWithTheBitmapFont) {
  SFont font;
  EXPECT_EQ(font.GetTextHeight(), 26);
  // Every character adds its own width plus 1. Both spaces count, even the trailing one, unlike
  // the ink width of an engine font.
  EXPECT_EQ(font.GetTextWidth("a W0 "), (11 + 1) + (29 + 1) + (13 + 1) + (8 + 1) + (8 + 1));
  EXPECT_EQ(font.GetTextWidth("\x0c\x80"), 1 + 6);  // byte 12 is empty; bytes outside the strip are 5 wide
  int32_t width = 0;
  bool newline = false;
  // Each 'a' takes 12, so the whole text would need 57. The break goes back to the space at index
  // 2, and the width reported is the 24 before it.
  EXPECT_EQ(font.FindLineBreak("aa aa", 5, 0, 30, width, true, newline), 2u);
  EXPECT_EQ(width, 24);
  // Without an engine font these four queries have no bitmap answer and end in a fatal report,
  // whereas text height and text width still work.
  EXPECT_FATAL_AT(font.GetAscent(), "Core/SFont", 538);
  EXPECT_FATAL_AT(font.GetDescent(), "Core/SFont", 545);
  EXPECT_FATAL_AT(font.GetLineHeight(), "Core/SFont", 531);
  EXPECT_FATAL_AT(font.GetAdvanceWidth("a"), "Core/SFont", 552);
  // The first line draws; the second needs the line height.
  EXPECT_FATAL_AT(font.DrawTextInRect(0, 0, 500, 500, "a\rb", 0), "Core/SFont", 531);
}

TEST_F(SFontTest, FindLineBreakCases) {
  struct Case {
    const char* text;
    size_t start;
    int32_t maxWidth;
    bool wordWrap;
    size_t end;
    int32_t width;
    bool newline;
  };
  // Each case gives the index where the line ends, its width, and whether '\n' ended it; '\r' ends
  // a line too but leaves newline false. The end index is that of the break character itself, so a
  // caller has to step over it. In "xx xx xx" with limit 55 the second space reaches 50 and the
  // next 'x' 60, so the break returns to index 5 with width 45. With no space to return to, word
  // wrap takes the rest of the text, while the width stays at the 40 where it overflowed.
  for (const Case& c : std::vector<Case>{
           {"xxx", 0, 100, true, 3, 30, false},
           {"xx\rxx", 0, 100, true, 2, 20, false},
           {"xx\nxx", 0, 100, true, 2, 20, true},
           {"xx\nxx", 3, 100, true, 5, 20, false},
           {"xxxxx", 0, 25, false, 2, 30, false},    // the overflowing byte counts in the width
           {"xx xx xx", 0, 45, true, 5, 45, false},  // back to the last space that fits
           {"xx xx xx", 0, 55, true, 5, 45, false},
           {"xx xx xx", 3, 15, true, 8, 20, false},      // no space after the start: the rest is one line
           {"xxxxxxxx yy", 0, 30, true, 11, 40, false},  // a long word takes the whole text
           {"xx xxxxxxxx\ryy", 0, 50, true, 2, 20, false},
           {"xxxxxx\rxx", 0, 30, true, 9, 40, false},  // even past a later line break
           {"x ", 0, 5, true, 2, 10, false},
       }) {
    int32_t width = -1;
    // Both outputs start with a wrong value, so a case passes only if the call writes them.
    bool newline = !c.newline;
    EXPECT_EQ(font.FindLineBreak(c.text, strlen(c.text), c.start, c.maxWidth, width, c.wordWrap, newline),
              c.end)
        << c.text << " from " << c.start;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(newline, c.newline) << c.text;
  }
}

TEST_F(SFontTest, MeasureTextBlockCases) {
  struct Case {
    const char* text;
    int32_t maxWidth;
    int32_t widest;
    int32_t lines;
  };
  // The widest value is stored as the line's width plus 1, and a later line replaces it only when
  // its own width exceeds the stored value. That is why "xi" first gives 12, but "x" then "xi"
  // stays at 11. A '\r' at the very end opens no further line, and blank text or a limit of 0
  // gives zero lines.
  for (const Case& c : std::vector<Case>{
           {"x\rxi", 100, 11, 2},  // 10 then 11: the second is not greater than 11
           {"xi\rx", 100, 12, 2},
           {"xx xx xx", 25, 21, 3},
           {"xx\n\rxx", 100, 21, 1},  // '\n' after a line ends the measuring
           {"\rxx", 100, 21, 2},      // an empty line counts
           {"xx\r", 100, 21, 1},
           {"", 100, 0, 0},
           {"xx", 0, 0, 0},
           {"   ", 100, 0, 0},
       }) {
    int32_t widest = -1, lines = -1;
    font.MeasureTextBlock(c.text, c.maxWidth, widest, lines);
    EXPECT_EQ(widest, c.widest) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  int32_t widest = -1, lines = -1;
  // A null text is allowed and sets both outputs to 0.
  font.MeasureTextBlock(nullptr, 100, widest, lines);
  EXPECT_EQ(widest, 0);
  EXPECT_EQ(lines, 0);
}

TEST_F(SFontTest, WrapTextCases) {
  struct Case {
    const char* text;
    int32_t maxWidth;
    const char* wrapped;
  };
  // Each wrapped line, the last included, ends with '\r'. In "aaa    bbb" the break falls on the
  // last of four spaces, so three stay on the first line. They take its advance to 45, past the
  // limit of 35, because trailing blanks do not count against the limit.
  for (const Case& c : std::vector<Case>{
           {"aaa bbb", 35, "aaa\rbbb\r"},
           {"aaa    bbb", 35, "aaa   \rbbb\r"},  // spaces that would open a wrapped line are dropped
           {"aaa bbb", 100, "aaa bbb\r"},
           {"aa\rbb", 100, "aa\rbb\r"},
           {"aa\r\rbb", 100, "aa\r\rbb\r"},
           {"aa\nbb", 100, "aa\r"},  // '\n' ends the text
           {"", 100, ""},
           {"aa", 0, ""},
       }) {
    // Old content must vanish even when the result is empty, so the output starts out filled.
    std::string out = "junk";
    font.WrapText(c.text, c.maxWidth, out);
    EXPECT_EQ(out, c.wrapped) << c.text;
  }
}

TEST_F(SFontTest, DrawTextInRectCases) {
  struct Case {
    const char* text;
    int32_t x2, y2;
    uint32_t flags;
    int32_t result;
    std::vector<RecordingHost::Line> lines;
  };
  // The result counts lines reached, not lines drawn: text after '\n' is counted but not drawn,
  // and empty text still returns 1. "xi" is 11 wide, so in a width of 20 it starts at (20 - 11) /
  // 2 = 4 when centred and at 9 when right-aligned; with both flags centring wins. Lines step down
  // by the line height of 120, so with a bottom of 200 a second line would end at 240 and is left
  // out.
  for (const Case& c : std::vector<Case>{
           {"abc\rdef", 200, 500, 0, 2, {{0, 0, "abc", 0}, {0, 120, "def", 0}}},
           {"abc\ndef", 200, 500, 0, 2, {{0, 0, "abc", 0}}},
           {"xxxxx", 25, 500, SFont::kSingleLine, 1, {{0, 0, "xx", 0}}},
           {"xi", 20, 500, SFont::kCentred, 1, {{4, 0, "xi", 0}}},
           {"xi", 20, 500, SFont::kRightAligned, 1, {{9, 0, "xi", 0}}},
           {"xi", 20, 500, SFont::kRightAligned | SFont::kCentred, 1, {{4, 0, "xi", 0}}},
           {"aa bb cc", 25, 500, 0, 3, {{0, 0, "aa", 0}, {0, 120, "bb", 0}, {0, 240, "cc", 0}}},
           // The second line would pass the bottom: one line drawn, two counted.
           {"aa bb cc", 25, 200, 0, 2, {{0, 0, "aa", 0}}},
           // The first line is drawn even when it does not fit.
           {"aa", 25, 10, 0, 1, {{0, 0, "aa", 0}}},
           {"", 25, 10, 0, 1, {}},
       }) {
    // The host lives through all the cases, so lines from the previous one are removed first.
    host.lines.clear();
    EXPECT_EQ(font.DrawTextInRect(0, 0, c.x2, c.y2, c.text, c.flags), c.result) << c.text;
    // An assertion rather than an expectation, because the loop below indexes both lists by the
    // same count.
    ASSERT_EQ(host.lines.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(host.lines[i].x, c.lines[i].x) << c.text << " line " << i;
      EXPECT_EQ(host.lines[i].y, c.lines[i].y) << c.text << " line " << i;
      EXPECT_EQ(host.lines[i].text, c.lines[i].text) << c.text << " line " << i;
    }
  }
}

TEST_F(SFontTest, LinesLongerThanAThousandBytesStayWhole) {
  std::string text(1500, 'x');
  text += " ";
  text += std::string(1200, 'a');
  // The first word is 15000 wide and the second 12000. Together they exceed 20000, so the only
  // break is at the space and each word arrives in one piece.
  EXPECT_EQ(font.DrawTextInRect(0, 0, 20000, 1000, text.c_str(), 0), 2);
  ASSERT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(host.lines[0].text, std::string(1500, 'x'));
  EXPECT_EQ(host.lines[1].text, std::string(1200, 'a'));
  std::string wrapped;
  font.WrapText(text.c_str(), 20000, wrapped);
  EXPECT_EQ(wrapped, std::string(1500, 'x') + "\r" + std::string(1200, 'a') + "\r");
}

TEST_F(SFontTest, GradientsBlendTopToBottom) {
  font.SetColors(0xFF000000u, 0xFFFFFFFFu);
  // A reference to the live state, so each later SetColors shows through it.
  const SFontDrawState& state = font.GetDrawState();
  EXPECT_EQ(state.gradient[0], 0xFF000000u);
  EXPECT_EQ(state.gradient[1], 0xFF525252u);  // 255 x 83 / 256
  EXPECT_EQ(state.gradient[2], 0xFFAAAAAAu);  // 255 x 171 / 256
  font.SetColors(0x80FFFFFFu, 0x00000000u);
  EXPECT_EQ(state.gradient[0], 0x80FFFFFFu);
  // Per channel this is 255 + (0 - 255) x 83 / 256 = 255 - 82 = 173, or 0xAD; rounding down
  // instead would give 0xAC. The first colour keeps its alpha of 0x80, while the blended ones are
  // forced to 0xFF.
  EXPECT_EQ(state.gradient[1], 0xFFADADADu);  // truncated toward zero, alpha opaque
  EXPECT_EQ(state.gradient[2], 0xFF555555u);
  // Back to a pair seen before: the cached colours.
  font.SetColors(0xFF000000u, 0xFFFFFFFFu);
  EXPECT_EQ(state.gradient[1], 0xFF525252u);
  font.SetColors(0xFF102030u, 0xFF302010u);
  // Channels move independently: 0x10 rises by 32 x 83 / 256 = 10 to 0x1A, 0x20 stays, and 0x30
  // falls by 10 to 0x26.
  EXPECT_EQ(state.gradient[1], 0xFF1A2026u);
  font.DrawTextInRect(0, 0, 100, 100, "x", 0);
  EXPECT_EQ(host.lines.back().colour, 0xFF102030u);
}

// With a font built from DejaVu Sans, every wrapped line of random texts fits, unless it is one word.
TEST(SFontWithBuiltFont, WrappedLinesFit) {
  const std::string bytes = OrvaneTest::ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_FALSE(bytes.empty());
  // A builder of its own, apart from the shared instance, so this test leaves that cache alone.
  // The character range and the description are set before Build uses them.
  Daxo::FontBuilder builder;
  builder.AddBasicLatinRange();
  builder.Configure(SFont::MakeDescription("fonts/orvane"));
  std::unique_ptr<Font> built = builder.Build(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  RecordingHost host;
  host.scale = 1.5f;
  SFont font;
  Daxo::Image pictures[4];
  Daxo::Image* const pointers[4] = {&pictures[0], &pictures[1], &pictures[2], &pictures[3]};
  font.Bind(&host, nullptr);
  font.InstallFont(built.get(), pointers);
  EXPECT_GT(font.GetAscent(), 15);
  EXPECT_LT(font.GetDescent(), 0);
  EXPECT_GT(font.GetTextWidth("W"), font.GetTextWidth("i"));

  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(99);
  // Besides plain words the list has a picture glyph and a number glyph, byte 14, which is
  // measured as '0'.
  const char* words[] = {"a", "the", "Orvane", "dungeon", "of", "W", "\x09", "100\x0e", "ill", "Mmm", "grid"};
  int32_t widestWord = 0;
  for (const char* word : words) widestWord = std::max(widestWord, font.GetTextWidth(word));
  for (int round = 0; round < 50; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      // A double space now and then tests that no wrapped line opens with a blank.
      if (i) text += (random() % 9 == 0) ? "  " : " ";
      text += words[random() % (sizeof(words) / sizeof(words[0]))];
    }
    // Every word fits alone, so no line overflows with its first word.
    const int32_t maxWidth = widestWord + static_cast<int32_t>(random() % 300);
    std::string wrapped;
    font.WrapText(text.c_str(), maxWidth, wrapped);
    int32_t widest = 0, lines = 0;
    font.MeasureTextBlock(text.c_str(), maxWidth, widest, lines);
    size_t begin = 0;
    int32_t counted = 0;
    int32_t measuredWidest = 0;
    while (begin < wrapped.size()) {
      size_t end = wrapped.find('\r', begin);
      // WrapText ends every line with '\r', so a missing one is a failure; going on would also
      // make the substring and the next start wrong.
      ASSERT_NE(end, std::string::npos);
      const std::string line = wrapped.substr(begin, end - begin);
      const int32_t width = font.GetTextWidth(line.c_str());
      EXPECT_LE(width, maxWidth) << "'" << line << "' of '" << text << "'";
      EXPECT_NE(line.front(), ' ');
      // Repeats MeasureTextBlock's own rule, the width plus 1 and replaced only by something
      // greater, so that the two results can match exactly.
      if (width > measuredWidest) measuredWidest = width + 1;
      ++counted;
      begin = end + 1;
    }
    EXPECT_EQ(lines, counted) << text;
    EXPECT_EQ(widest, measuredWidest) << text;
  }
}

}  // namespace
