#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "common/DisplayFontHost.h"
#include "common/OffscreenDisplay.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

// Text through the font and the display on an offscreen GL driver, frame by frame.
class TextImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string typeface = ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(typeface.empty());
    Daxo::FontBuilder builder;
    builder.AddBasicLatinRange();
    Daxo::FontDescription description;
    description.size = 12;
    description.subPixelPositions = 4;
    description.strokeType = Daxo::FontDescription::kStrokeOutside;
    description.strokeWidth = 1.0f;
    builder.Configure(description);
    built_ = builder.Build(reinterpret_cast<const uint8_t*>(typeface.data()), typeface.size());
    screen_.emplace("text", 640, 400);
    screen_->display().view.camera.SetViewWidth(0);
    host_.emplace(&screen_->display(), &font_);
    for (auto& icon : icons_) {
      icon.format = Daxo::kImageBgra8;
      icon.width = icon.storedWidth = 8;
      icon.height = icon.storedHeight = 8;
      icon.pixels.assign(8 * 8 * 4, 180);
    }
    Daxo::Image* const pictures[SFont::kPictureCount] = {&icons_[0], &icons_[1], &icons_[2], &icons_[3]};
    font_.Bind(&*host_, nullptr);
    font_.InstallFont(built_.get(), pictures);
    font_.SetColors(0xFFFFE0A0u, 0xFFFFE0A0u);
  }

  void TearDown() override {
    host_.reset();
    screen_.reset();
  }

  DisplayDriverGL& Driver() { return screen_->driver(); }

  // One frame of the given lines; returns its pixels.
  std::vector<uint8_t> Frame(const std::vector<std::string>& lines, int32_t step = 18) {
    EXPECT_TRUE(Driver().BeginScene());
    Driver().SetSampling2D();
    screen_->display().FillRect565(0x4208, 0, 0, 640, 400);
    int32_t y = 4;
    for (const std::string& line : lines) {
      font_.DrawTextInRect(6, y, 634, y + 20, line.c_str(), SFont::kSingleLine);
      y += step;
    }
    return OrvaneTools::EndFrame(Driver()).pixels;
  }

  std::unique_ptr<Daxo::Font> built_;
  std::optional<OrvaneTools::OffscreenDisplay> screen_;
  SFont font_;
  std::optional<OrvaneTools::DisplayFontHost> host_;
  Daxo::Image icons_[SFont::kPictureCount];
};

const std::vector<std::string> kPage = {"Wavy AVAWAY fjord, 12 \x10\x15 gold \x09",
                                        "Cube \x94 and scroll \xb5", "Translucent, outlined: mmmm WWWW"};

TEST_F(TextImageTest, AnUnchangedPageKeepsItsImagesAndPixels) {
  const std::vector<uint8_t> first = Frame(kPage);
  EXPECT_EQ(Driver().TextImageCount(), 0u);
  const std::vector<uint8_t> second = Frame(kPage);
  const size_t bytes = Driver().TextImageBytes();
  EXPECT_EQ(Driver().TextImageCount(), kPage.size());
  EXPECT_GT(bytes, 0u);
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_TRUE(Frame(kPage) == first) << frame;
    EXPECT_EQ(Driver().TextImageCount(), kPage.size());
    EXPECT_EQ(Driver().TextImageBytes(), bytes);
  }
  EXPECT_TRUE(second == first);

  // Released with the driver's textures, and made again from the glyphs.
  Driver().ReleaseAllTextures();
  EXPECT_EQ(Driver().TextImageCount(), 0u);
  EXPECT_EQ(Driver().TextImageBytes(), 0u);
  EXPECT_TRUE(Frame(kPage) == first);
  EXPECT_TRUE(Frame(kPage) == first);
  EXPECT_EQ(Driver().TextImageCount(), kPage.size());
}

// Pictures of the drawn images wait to be drawn together; where they touch one another or a later
// line, the order must still be the glyph quads' order.
TEST_F(TextImageTest, OverlappingLinesAndPicturesKeepTheirOrder) {
  const std::vector<std::string> lines = {"\x09\x94\x09\xb5\x94\xb6 gold", "Wg \x09 \x94 jy",
                                          "\xb5\xb5 MW \x09", "AVA \x94\x94\x09"};
  for (const int32_t step : {4, 9, 18}) {
    Driver().ReleaseAllTextures();
    const std::vector<uint8_t> glyphs = Frame(lines, step);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Frame(lines, step) == glyphs) << step << " " << frame;
    EXPECT_EQ(Driver().TextImageCount(), lines.size());
  }
}

// More waiting pictures than one draw holds.
TEST_F(TextImageTest, APageOfManyPicturesDrawsThemAll) {
  std::string line;
  for (int i = 0; i < 30; ++i) line += i % 2 == 0 ? "o\x09 " : "\x94 ";
  const std::vector<std::string> lines(21, line);
  const std::vector<uint8_t> glyphs = Frame(lines);
  for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(Frame(lines) == glyphs) << frame;
}

TEST_F(TextImageTest, TextThatChangesEveryFrameMakesNoImage) {
  for (int frame = 0; frame < 6; ++frame) Frame({"Turn " + std::to_string(frame), "Fixed line"});
  EXPECT_EQ(Driver().TextImageCount(), 1u);
}

TEST_F(TextImageTest, TheBudgetBoundsTheImagesAndKeepsTheLatest) {
  Frame({kPage[0]});
  Frame({kPage[0]});
  const size_t one = Driver().TextImageBytes();
  ASSERT_GT(one, 0u);
  Driver().SetTextImageBudget(one * 5 / 2);
  std::vector<std::string> lines;
  for (int i = 0; i < 8; ++i) lines.push_back(kPage[0] + " " + std::to_string(i));
  const std::vector<uint8_t> glyphs = Frame(lines);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(Frame(lines) == glyphs) << frame;
    EXPECT_LE(Driver().TextImageBytes(), one * 5 / 2);
    EXPECT_GE(Driver().TextImageCount(), 1u);
    EXPECT_LT(Driver().TextImageCount(), lines.size());
  }
  // Off: every image goes.
  Driver().SetTextImageBudget(0);
  EXPECT_EQ(Driver().TextImageCount(), 0u);
  EXPECT_TRUE(Frame(lines) == glyphs);
  EXPECT_EQ(Driver().TextImageCount(), 0u);
}

// A line longer than one draw of the vertex array holds is drawn in strips: all of it shows, its last
// glyphs included, from the glyphs and from its image alike.
TEST_F(TextImageTest, ALineOfSixHundredGlyphsDrawsToItsEnd) {
  const std::string line(600, 'l');
  auto frame = [&] {
    EXPECT_TRUE(Driver().BeginScene());
    Driver().SetSampling2D();
    screen_->display().FillRect565(0x0000, 0, 0, 640, 400);
    // Right-aligned on one line: the line's end lands at x = 630, its first glyphs far off the left.
    font_.DrawTextInRect(-100000, 100, 630, 120, line.c_str(), SFont::kSingleLine | SFont::kRightAligned);
    return OrvaneTools::EndFrame(Driver());
  };
  const OrvaneTools::RgbaImage glyphs = frame();
  // One ink run per glyph: the 'l's stand apart.
  int32_t rightmost = -1;
  int32_t runs = 0;
  for (int32_t x = 0; x < 640; ++x) {
    bool ink = false;
    for (int32_t y = 95; y < 125 && !ink; ++y)
      ink = glyphs.pixels[(static_cast<size_t>(y) * 640 + x) * 4] > 64;
    if (ink && x > rightmost + 1) ++runs;
    if (ink) rightmost = x;
  }
  EXPECT_GE(rightmost, 624);
  EXPECT_LE(rightmost, 631);
  EXPECT_GE(runs, 120);  // the screen's width of them: the last strip's 88 and the first strip's end
  EXPECT_TRUE(frame().pixels == glyphs.pixels);
  EXPECT_EQ(Driver().TextImageCount(), 1u);
}

}  // namespace
}  // namespace OrvaneTest
