#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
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
#include "Display/ViewUnit.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"
#include "common/DisplayFontHost.h"
#include "common/OffscreenDisplay.h"
#include "support/Golden.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A gem of 16 x 16: a red-to-yellow diamond with a blue rim on a transparent ground, as an engine
// image (32-bit with alpha) and as a raw bitmap (palette colour 0xFFFF is the key).
struct TestPicture {
  Daxo::Image image;
  std::vector<uint16_t> raw;
  SMediaObject withImage;
  SMediaObject rawOnly;

  static int Shade(int x, int y) {
    const int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
    if (d > 15) return -1;  // outside
    if (d > 11) return 0;   // rim
    return 1 + y / 2;       // 1..8 top to bottom
  }

  TestPicture() {
    image.format = Daxo::kImageBgra8;
    image.width = image.storedWidth = 16;
    image.height = image.storedHeight = 16;
    image.pixels.assign(16 * 16 * 4, 0);
    std::vector<uint16_t> palette = {0xFFFF, Rgb565(40, 70, 220)};
    for (int i = 1; i <= 8; ++i) palette.push_back(Rgb565(230, 40 + i * 24, 30));
    raw.assign(4 + 16 * 16 / 2 + palette.size(), 0);
    auto* header = reinterpret_cast<SRawBitmap*>(raw.data());
    header->format = 0;
    header->width = 16;
    header->height = 16;
    auto* indexes = reinterpret_cast<uint8_t*>(raw.data() + 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int shade = Shade(x, y);
        uint8_t* p = &image.pixels[static_cast<size_t>(y * 16 + x) * 4];
        indexes[y * 16 + x] = static_cast<uint8_t>(shade + 1);
        if (shade < 0) continue;
        const int r = shade == 0 ? 40 : 230;
        const int g = shade == 0 ? 70 : 40 + shade * 24;
        const int b = shade == 0 ? 220 : 30;
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        p[3] = 255;
      }
    }
    std::copy(palette.begin(), palette.end(), const_cast<uint16_t*>(header->GetPalette()));
    withImage.image = &image;
    rawOnly.rawBitmap = header;
  }
};

class DisplayGoldenTest : public ::testing::Test {
 protected:
  void Open(int32_t width, int32_t height) {
    screen_.emplace("display", width, height);
    screen_->display().view.camera.SetViewWidth(0);
    ASSERT_TRUE(screen_->driver().BeginScene());
    screen_->driver().SetSampling2D();
  }

  void TearDown() override { screen_.reset(); }

  OrvaneTools::RgbaImage Frame() { return OrvaneTools::EndFrame(screen_->driver()); }

  std::optional<OrvaneTools::OffscreenDisplay> screen_;
};

// Each picture operation in a column: the engine image in the top row, the raw bitmap below.
TEST_F(DisplayGoldenTest, PictureOperations) {
  Open(600, 120);
  Display& d = screen_->display();
  d.FillRect565(Rgb565(96, 104, 112), 0, 0, 600, 120);
  TestPicture gem;
  SMediaVariant greener;
  greener.ranges.enabled[0] = 1;
  greener.ranges.shiftA[0] = 85;  // a third of the hue circle
  greener.ranges.low[0] = 0;
  greener.ranges.high[0] = 60;
  for (int row = 0; row < 2; ++row) {
    const SMediaObject* p = row == 0 ? &gem.withImage : &gem.rawOnly;
    const int32_t y = 8 + row * 56;
    int32_t x = 6;
    auto next = [&x] { return x += 40, x - 40; };
    d.Draw(p, next(), y);
    d.DrawKeyed(p, next(), y);
    d.DrawColourised(p, &greener, next(), y);
    d.DrawScaled(p, next(), y, 32, 40);
    d.DrawScaledKeyed(p, next(), y, 32, 40);
    d.DrawScaledColourised(p, &greener, next(), y, 32, 40);
    d.DrawMirroredScaled(p, next(), y, 24, 40);
    d.DrawRegion(p, next(), y, 4, 0, 8, 12);
    d.DrawRegionKeyed(p, next(), y, 8, 8, 8, 8);
    d.DrawRegionColourised(p, &greener, next(), y, 0, 4, 12, 12);
    d.DrawTiled(p, next(), y, 36, 44);
    d.DrawTiledKeyed(p, next(), y, 36, 44);
    d.DrawTranslucent(p, next(), y, 16, 10);
    d.DrawRectOutline(next(), y, 32, 40, 3, Rgb565(250, 250, 250));
  }
  // Rotations about the picture's centre.
  d.DrawImageRotated(580, 20, &gem.image, 30 * kUnit);
  const auto* raw = reinterpret_cast<const SRawBitmap*>(gem.raw.data());
  d.DrawBitmapRotated(580, 76, raw->Pixels(), raw->GetPalette(), 16, 16, 0, 45 * kUnit);
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "display_pictures"));
}

// A window background tiled from a picture with offsets, a raw bitmap tiled into a panel with partial
// tiles on two sides, and a translucent panel over both.
TEST_F(DisplayGoldenTest, TiledBackground) {
  Open(320, 200);
  Display& d = screen_->display();
  TestPicture gem;
  d.DrawImageTiled(0, 0, &gem.image, 320, 200, 5, 9);
  d.FillRect(0xC0203040u, 40, 30, 240, 140);
  const auto* raw = reinterpret_cast<const SRawBitmap*>(gem.raw.data());
  d.DrawBitmapTiled(50, 40, raw->Pixels(), raw->GetPalette(), 16, 16, 0, 100, 70);
  d.DrawBitmapTiledKeyed(170, 40, raw->Pixels(), raw->GetPalette(), 16, 16, 0, 100, 70);
  d.DrawRectOutline(40, 30, 240, 140, 2, Rgb565(240, 220, 120));
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "display_tiled"));
}

// The same logical screen in windows of another shape: bars at the sides or above and below.
TEST_F(DisplayGoldenTest, LetterboxedFrames) {
  const struct {
    int32_t width, height, logicalWidth, logicalHeight;
    const char* name;
  } frames[] = {{320, 180, 480, 300, "display_letterbox_16x9"},
                {240, 180, 480, 270, "display_letterbox_4x3"}};
  TestPicture gem;
  for (const auto& f : frames) {
    Open(f.width, f.height);
    Display& d = screen_->display();
    d.ComputeLetterbox(f.width, f.height, f.logicalWidth, f.logicalHeight);
    d.DrawTiled(&gem.withImage, 0, 0, f.logicalWidth, f.logicalHeight);
    d.FillRect565(Rgb565(30, 40, 60), 40, 40, f.logicalWidth - 80, f.logicalHeight - 80);
    d.DrawScaled(&gem.rawOnly, f.logicalWidth / 2 - 40, f.logicalHeight / 2 - 40, 80, 80);
    d.DrawRectOutline(0, 0, f.logicalWidth, f.logicalHeight, 6, Rgb565(255, 255, 255));
    EXPECT_TRUE(MatchesGoldenFrame(Frame(), f.name)) << f.name;
    TearDown();
  }
}

// Rain on a fixed seed over a plain view rectangle: drops that moved for a while, both passes.
TEST_F(DisplayGoldenTest, RainOverAPlainView) {
  Open(380, 240);
  Display& d = screen_->display();
  d.viewRect[0] = 20;
  d.viewRect[1] = 16;
  d.viewRect[2] = 340;
  d.viewRect[3] = 200;
  d.FillRect565(Rgb565(20, 24, 30), 0, 0, 380, 240);
  d.FillRect565(Rgb565(60, 80, 70), 20, 16, 340, 200);
  d.random.SeedWith(20240611);
  d.StartRain(400, 10 * kUnit, 8 * kUnit, 20 * kUnit, 400 * kUnit, 600 * kUnit, Rgb565(165, 165, 165));
  for (int step = 0; step < 12; ++step) d.UpdateRain(kUnit / 30);
  screen_->driver().SetViewport(20, 16, 340, 200);
  d.DrawRain(true);
  d.DrawRain(false);
  screen_->driver().ResetViewport();
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "display_rain"));
}

// Small pictures for the four inline picture glyphs: gold, cube, wand, scroll.
std::unique_ptr<Daxo::Image> MakeIcon(uint8_t r, uint8_t g, uint8_t b) {
  auto icon = std::make_unique<Daxo::Image>();
  icon->format = Daxo::kImageBgra8;
  icon->width = icon->storedWidth = 12;
  icon->height = icon->storedHeight = 12;
  icon->pixels.assign(12 * 12 * 4, 0);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int dx = 2 * x - 11;
      const int dy = 2 * y - 11;
      if (dx * dx + dy * dy > 121) continue;
      uint8_t* p = &icon->pixels[static_cast<size_t>(y * 12 + x) * 4];
      const bool light = dx + dy < -4;
      p[0] = light ? 255 : b;
      p[1] = light ? 255 : g;
      p[2] = light ? 255 : r;
      p[3] = 255;
    }
  }
  return icon;
}

// A panel of text: several colours, highlighted numbers, inline pictures, the outline layer. The
// panel is drawn in three frames: glyph by glyph, then as the text images made from the second
// drawing, which must give the same pixels.
TEST_F(DisplayGoldenTest, TextPanel) {
  const std::string typeface = ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_FALSE(typeface.empty());
  Daxo::FontBuilder builder;
  builder.AddBasicLatinRange();
  Daxo::FontDescription description;
  description.size = 11;
  description.subPixelPositions = 4;
  description.strokeType = Daxo::FontDescription::kStrokeOutside;
  description.strokeWidth = 1.0f;
  description.lineJoin = Daxo::FontDescription::kJoinRound;
  builder.Configure(description);
  std::unique_ptr<Daxo::Font> built =
      builder.Build(reinterpret_cast<const uint8_t*>(typeface.data()), typeface.size());
  ASSERT_NE(built->outline, nullptr);

  Open(360, 220);
  Display& d = screen_->display();
  SFont font;
  OrvaneTools::DisplayFontHost host(&d, &font);
  std::unique_ptr<Daxo::Image> icons[SFont::kPictureCount] = {
      MakeIcon(230, 190, 40), MakeIcon(200, 200, 210), MakeIcon(150, 80, 200), MakeIcon(220, 200, 150)};
  Daxo::Image* const pictures[SFont::kPictureCount] = {icons[0].get(), icons[1].get(), icons[2].get(),
                                                       icons[3].get()};
  font.Bind(&host, nullptr);
  font.InstallFont(built.get(), pictures);
  const int32_t line = font.GetLineHeight();
  const struct {
    uint32_t colour;
    const char* text;
  } lines[] = {
      {0xFFFFFFFFu, "The Orvane Dungeon, level one"},
      {0xFFFFD060u, "Gold: \x0f\x11\x10\x0e \x09  Cube \x94 Wand \xb6 Scroll \xb5"},
      {0xFF80E0FFu, "Damage \xa2-\xa7 (\xa1\xa0\xa5\x85)  Armour \x10\x10\x1e\x15"},
      {0xFFFF7070u, "You are poisoned! -5 hit points"},
      {0xFF90FF90u, "Quest done: +1,200 experience \x94"},
      {0xC0FFFFFFu, "Translucent: abcdefghijklmnopqrstuvwxyz"},
      {0xFFFFFFFFu, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 {}[]"},
  };
  std::vector<uint8_t> first;
  for (int frame = 0; frame < 3; ++frame) {
    if (frame > 0) {
      ASSERT_TRUE(screen_->driver().BeginScene());
      screen_->driver().SetSampling2D();
    }
    d.FillRect565(Rgb565(52, 60, 84), 0, 0, 360, 220);
    d.FillRect565(Rgb565(90, 100, 130), 10, 10, 340, 200);
    int32_t y = 18;
    for (const auto& l : lines) {
      font.SetColors(l.colour, l.colour);
      font.DrawTextInRect(20, y, 340, y + line, l.text, SFont::kSingleLine);
      y += line + 4;
    }
    EXPECT_EQ(screen_->driver().TextImageCount(), frame == 0 ? 0u : std::size(lines)) << frame;
    OrvaneTools::RgbaImage image = Frame();
    EXPECT_TRUE(MatchesGoldenFrame(image, "display_text_panel")) << "frame " << frame;
    // The golden match allows a little noise; the images must not differ at all.
    if (frame == 0)
      first = std::move(image.pixels);
    else
      EXPECT_TRUE(image.pixels == first) << "frame " << frame << " differs from the glyph quads";
  }
}

}  // namespace
}  // namespace OrvaneTest
