/*
 * Checks the GL driver by single pixels and by the state its calls leave behind. A test uploads
 * tiny textures, draws, calls ReadBack to fetch the frame and then compares Pixel values, so
 * ReadBack must come after the draws it is to show. Recolouring goes through the ranges stored on
 * the driver, which persist between draws; its results are compared with ColouriseReference, the
 * same formula worked on the CPU. Other tests look at LastProgram, the GL blend flag or the number
 * of live textures instead of pixels.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Display/Driver/DriverGLFixture.h"
#include "Display/Driver/PixelPrograms.h"
#include "support/FatalHook.h"
#include "support/GLTextureSpy.h"

namespace OrvaneTest {
namespace {

using P = PixelPrograms;

class DisplayDriverGLTest : public DriverGLFixture {
 protected:
  // unit picks the picture of a fan and k one of its three ranges. The flag is stored as a float,
  // 1 or 0, beside the shifts and bounds.
  void SetRange(int unit, int k, float hue, float sat, float light, float low, float high, bool active) {
    driver_->colourisation.ranges[unit][k] = {hue, sat, light, low, high, active ? 1.0f : 0.0f};
  }
  // Ranges survive from one draw to the next, so tests that loop over settings call this first.
  void ClearRanges() {
    for (auto& unit : driver_->colourisation.ranges) {
      for (auto& range : unit) range = ColourRange{};
    }
  }
  // Only fills the reserved vertices; the caller picks the draw call. The corner order is kept, so
  // it decides whether the triangle is culled.
  void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
    ScreenVertex* v = driver_->ReserveVertices(3);
    v[0] = {x0, y0, 0, 1, colour, 0, 0};
    v[1] = {x1, y1, 0, 1, colour, 0, 0};
    v[2] = {x2, y2, 0, 1, colour, 0, 0};
  }
};

TEST_F(DisplayDriverGLTest, QuadPutsTexelsOnPixelsOneToOne) {
  std::vector<uint32_t> texels(16);
  // Each texel gets its own colour, so a swapped row or column cannot pass. Texel 5 is 0xFF50AF40:
  // red 80, green 255 - 80 = 175.
  for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | 0x40;
  TextureHandle t = ImageTexture(texels, 4, 4, false);
  driver_->DrawQuad(t, 10, 20, 4, 4, 0, 0, 4, 4, 0xFFFFFFFFu);
  // Mirrored: the right column of the part lands on the left pixel.
  driver_->DrawQuadMirrored(t, 30, 20, 2, 2, 1, 1, 2, 2, 0xFFFFFFFFu);
  ReadBack();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t c = texels[y * 4 + x];
      EXPECT_EQ(Pixel(10 + x, 20 + y), (Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}))
          << x << "," << y;
    }
  }
  // The neighbours just outside each of the four edges stay black, so the quad covers exactly 10
  // to 13 across and 20 to 23 down.
  EXPECT_EQ(Pixel(9, 20), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(14, 20), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(10, 19), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(10, 24), (Rgba{0, 0, 0, 255}));
  // The part starts at (1, 1) and is two wide, so its right column is column 2 and its first row
  // is row 1: texel 6.
  const uint32_t c = texels[1 * 4 + 2];
  EXPECT_EQ(Pixel(30, 20), (Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}));
}

TEST_F(DisplayDriverGLTest, RotatedQuadAtAngleZeroMatchesPlainQuad) {
  std::vector<uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  TextureHandle t = ImageTexture(texels, 2, 2, false);
  // The position is the centre: a 2 x 2 quad around (11, 11) covers pixels 10 and 11 both ways.
  driver_->DrawQuadRotated(t, 11, 11, 2, 2, 0, 0, 2, 2, 0.0f, 0xFFFFFFFFu);
  ReadBack();
  EXPECT_EQ(Pixel(10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(11, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(10, 11), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(11, 11), (Rgba{255, 255, 255, 255}));
}

TEST_F(DisplayDriverGLTest, CounterClockwiseFanDrawsNothing) {
  Triangle(5, 5, 5, 25, 25, 5, 0xFFFFFFFFu);  // counter-clockwise on the screen
  driver_->DrawColouredFan();
  ReadBack();
  EXPECT_EQ(Pixel(8, 8), (Rgba{0, 0, 0, 255}));

  // The same triangle with two corners swapped. It must appear, which shows that the first was
  // missing because of its winding and not its position.
  Triangle(5, 5, 25, 5, 5, 25, 0xFFFFFFFFu);
  driver_->DrawColouredFan();
  ReadBack();
  EXPECT_EQ(Pixel(8, 8), (Rgba{255, 255, 255, 255}));
}

TEST_F(DisplayDriverGLTest, FanAndLinesNeedEnoughVertices) {
  ScreenVertex* v = driver_->ReserveVertices(5);
  // Two horizontal lines; the fifth vertex has no partner.
  v[0] = {2, 2.5f, 0, 1, 0xFFFF0000u, 0, 0};
  // y = 2.5 is the centre of pixel row 2, so the line must light that row.
  v[1] = {12, 2.5f, 0, 1, 0xFFFF0000u, 0, 0};
  v[2] = {2, 6.5f, 0, 1, 0xFF00FF00u, 0, 0};
  v[3] = {12, 6.5f, 0, 1, 0xFF00FF00u, 0, 0};
  v[4] = {30, 30, 0, 1, 0xFFFFFFFFu, 0, 0};
  driver_->DrawLines();
  ReadBack();
  EXPECT_EQ(Pixel(5, 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(5, 6), (Rgba{0, 255, 0, 255}));
  // The caller's vertices stay as written.
  EXPECT_EQ(v[0].x, 2.0f);
  EXPECT_EQ(v[0].y, 2.5f);
}

TEST_F(DisplayDriverGLTest, ReserveVerticesAcceptsOneToTwoThousandFortyEight) {
  EXPECT_FATAL_AT(driver_->ReserveVertices(0), "Display/Driver/DisplayDriverGL", 763);
  EXPECT_FATAL_AT(driver_->ReserveVertices(2049), "Display/Driver/DisplayDriverGL", 763);
  EXPECT_NE(driver_->ReserveVertices(2048), nullptr);
  // The two calls may run in either order; both must return the same array, so the result does not
  // depend on it.
  EXPECT_EQ(driver_->ReserveVertices(1), driver_->ReserveVertices(2048));
}

TEST_F(DisplayDriverGLTest, FillRectBlendsExactlyBelowFullAlpha) {
  driver_->FillRect(0xFF204060u, 0, 0, 8, 8);
  // Full alpha overwrites without blending, while one step less, 0xFE below, must already blend.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  driver_->FillRect(0xFE204060u, 0, 0, 8, 8);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  driver_->FillRect(0x80FFFFFFu, 10, 0, 4, 4);
  ReadBack();
  // The second fill blended the same colour over itself, so these channels must not have moved.
  EXPECT_EQ(Pixel(0, 0), (Rgba{0x20, 0x40, 0x60, 255}));
  EXPECT_EQ(Pixel(8, 0), (Rgba{0, 0, 0, 255}));
  // White at alpha 128 over black gives 128, with one step allowed for rounding.
  EXPECT_NEAR(Pixel(11, 1).r, 128, 1);
}

TEST_F(DisplayDriverGLTest, QuadBlendsForAlphaTexturesAndTranslucentColours) {
  // The fourth byte is 0 on purpose: if it were used as alpha, this texel would vanish.
  TextureHandle opaque = ImageTexture({0x00FF0000u}, 1, 1, false);
  TextureHandle alpha = ImageTexture({0x80FF0000u}, 1, 1, true);
  driver_->DrawQuad(alpha, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFFu);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // Covers the pixel the translucent quad just drew, so the read below must show pure red.
  driver_->DrawQuad(opaque, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFFu);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // An X8R8G8B8 texel's fourth byte is ignored: drawn fully.
  ReadBack();
  EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
  // The texture is opaque, but the draw colour is at half alpha, and that alone must turn blending
  // on.
  driver_->DrawQuad(opaque, 0, 0, 1, 1, 0, 0, 1, 1, 0x80FFFFFFu);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(DisplayDriverGLTest, ChoosesProgramByActiveRanges) {
  TextureHandle t = ImageTexture({0xFF808080u}, 1, 1, false);
  // The expected count differs by draw kind. A fan counts its active ranges, so range 1 alone
  // gives 1. A colourised quad counts range 0 whether active or not, so no active range gives 1
  // and range 1 alone gives 2.
  struct Case {
    bool r0, r1, r2;
    int quadN0;
    int fanN0;
  } cases[] = {
      {false, false, false, 1, 0}, {true, false, false, 1, 1}, {false, true, false, 2, 1},
      {true, false, true, 2, 2},   {true, true, false, 2, 2},  {true, true, true, 3, 3},
  };
  for (const Case& c : cases) {
    ClearRanges();
    // The shifts are zero throughout; only the flags vary, so the choice of program rests on them.
    SetRange(0, 0, 0, 0, 0, 0, 1, c.r0);
    SetRange(0, 1, 0, 0, 0, 0, 1, c.r1);
    SetRange(0, 2, 0, 0, 0, 0, 1, c.r2);
    driver_->DrawQuadColourised(t, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(driver_->LastProgram(), P::Index(P::kColourisedQuad, c.quadN0, 0));
    // A plain quad keeps its single program whatever the ranges say.
    driver_->DrawQuad(t, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFFu);
    EXPECT_EQ(driver_->LastProgram(), P::Index(P::kPlainQuad, 0, 0));
    // One reservation serves the three fan draws that follow.
    Triangle(0, 0, 4, 0, 0, 4, 0xFF000000u);
    driver_->DrawFan1(t);
    EXPECT_EQ(driver_->LastProgram(), P::Index(P::kLitFan, c.fanN0, 0));
    driver_->DrawFan2(t, t);
    EXPECT_EQ(driver_->LastProgram(), P::Index(P::kOverlayFan, c.fanN0, 0));
    driver_->DrawFan3(t, t, t);
    EXPECT_EQ(driver_->LastProgram(), P::Index(P::kBlendFan, c.fanN0, 0));
  }
  ClearRanges();
  // Only the second picture has a range, so the count moves to the second index of the overlay
  // fan. The two larger fans below keep index 0, 0 even with this range active.
  SetRange(1, 2, 0, 0, 0, 0, 1, true);
  driver_->DrawFan2(t, t);
  EXPECT_EQ(driver_->LastProgram(), P::Index(P::kOverlayFan, 0, 1));
  driver_->DrawFan4(t, t, t, t);
  EXPECT_EQ(driver_->LastProgram(), P::Index(P::kBlendOverlayFan, 0, 0));
  driver_->DrawFan5(t, t, t, t, t);
  EXPECT_EQ(driver_->LastProgram(), P::Index(P::kDoubleBlendFan, 0, 0));
  driver_->DrawLines();
  EXPECT_EQ(driver_->LastProgram(), P::Index(P::kVertexColour, 0, 0));
}

TEST(PixelProgramsTest, IndexesCoverFortyEightDistinctPrograms) {
  std::vector<int32_t> all = {P::Index(P::kPlainQuad, 0, 0),       P::Index(P::kSharpQuad, 0, 0),
                              P::Index(P::kVertexColour, 0, 0),    P::Index(P::kGlyph, 0, 0),
                              P::Index(P::kBlendOverlayFan, 0, 0), P::Index(P::kDoubleBlendFan, 0, 0)};
  // Starts at 1, since a colourised quad counts range 0 in any case.
  for (int n = 1; n <= 3; ++n) {
    all.push_back(P::Index(P::kColourisedQuad, n, 0));
    all.push_back(P::Index(P::kSharpColourisedQuad, n, 0));
  }
  for (int n0 = 0; n0 <= 3; ++n0) {
    all.push_back(P::Index(P::kLitFan, n0, 0));
    for (int n1 = 0; n1 <= 3; ++n1) {
      all.push_back(P::Index(P::kOverlayFan, n0, n1));
      all.push_back(P::Index(P::kBlendFan, n0, n1));
    }
  }
  std::sort(all.begin(), all.end());
  // 6 single programs, 3 * 2 for the quads, 4 lit fans and 4 * 4 * 2 for the other two families
  // make 48. The check after sorting then fails on any duplicate or gap.
  ASSERT_EQ(all.size(), 48u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(all[i], i);
}

// The colourise formula in doubles, as a second opinion on the programs.
struct Colour3 {
  double r, g, b;
};

// Converts to hue, saturation and lightness with hue in 0 to 1, returns the colour untouched if
// its hue lies outside the inclusive bounds, and otherwise shifts the three values and converts
// back.
Colour3 ColouriseReference(Colour3 c, double hueShift, double satShift, double lightShift, double low,
                           double high) {
  const double mx = std::max({c.r, c.g, c.b});
  const double mn = std::min({c.r, c.g, c.b});
  const double d = mx - mn;
  const double l = (mx + mn) / 2;
  // Zero for black and white, where the division below would fail; their saturation is taken as 0.
  const double spread = 1 - std::fabs(2 * l - 1);
  const double s = spread > 0 ? d / spread : 0;
  // Greys keep hue 0, so a range whose bounds include 0 also applies to them.
  double h = 0;
  if (d > 0) {
    if (mx == c.r) {
      h = (c.g - c.b) / (6 * d);
      // Reds leaning to blue come out negative and wrap. For 0xFFFF0040 the first result is about
      // -0.042, which becomes 0.958.
      if (h < 0) h += 1;
    } else if (mx == c.g) {
      h = 1.0 / 3 + (c.b - c.r) / (6 * d);
    } else {
      h = 2.0 / 3 + (c.r - c.g) / (6 * d);
    }
  }
  // The bounds are floats on the GPU: compare there.
  if (static_cast<float>(h) < static_cast<float>(low) || static_cast<float>(h) > static_cast<float>(high))
    return c;
  auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
  // The shifted hue stops at the ends instead of wrapping: 0.958 + 0.5 gives 1. The program must
  // do the same.
  const double h2 = clamp01(h + hueShift);
  const double s2 = clamp01(s + satShift);
  const double l2 = clamp01(l + lightShift);
  // The distance between the largest and smallest channel of the result. Each channel then adds
  // between -k / 2 and k / 2 to the lightness, so k = 0 gives a grey.
  const double k = (1 - std::fabs(2 * l2 - 1)) * s2;
  return {l2 + k * (clamp01(std::fabs(6 * h2 - 3) - 1) - 0.5),
          l2 + k * (clamp01(2 - std::fabs(6 * h2 - 2)) - 0.5),
          l2 + k * (clamp01(2 - std::fabs(6 * h2 - 4)) - 0.5)};
}

TEST_F(DisplayDriverGLTest, ColourisedQuadAppliesTheFormula) {
  // Each case takes the pixel in row 0 whose column is its place in the table. Pure green has hue
  // 1/3, which is 85 / 255, and red has hue 0, so the first three cases sit exactly on a bound and
  // fail if a comparison excludes it.
  struct Case {
    const char* what;
    uint32_t texel;
    float hue, sat, light, low, high;
  } cases[] = {
      {"red at the low bound", 0xFFFF0000u, 0.5f, 0, 0, 0, 0.1f},
      {"green at the high bound", 0xFF00FF00u, 0.5f, 0, 0, 0, 85 / 255.0f},
      {"green at the low bound", 0xFF00FF00u, -0.2f, 0, 0, 85 / 255.0f, 1},
      {"hue shift stops at 1", 0xFFFF0040u, 0.5f, 0, 0, 0.5f, 1},
      {"hue shift stops at 0", 0xFF40FF00u, -0.9f, 0, 0, 0, 1},
      {"grey has hue 0", 0xFF808080u, 0.3f, 0.5f, 0, 0, 0},
      {"white has saturation 0", 0xFFFFFFFFu, 0, 0, -0.5f, 0, 0},
      {"black has saturation 0", 0xFF000000u, 0.6f, 1.0f, 0.25f, 0, 0},
      {"outside the bounds", 0xFF0000FFu, 0.3f, 0, 0, 0, 0.5f},
      {"dark orange", 0xFF804010u, 0.1f, -0.2f, 0.1f, 0, 0.2f},
  };
  int x = 0;
  for (const Case& c : cases) {
    ClearRanges();
    SetRange(0, 0, c.hue, c.sat, c.light, c.low, c.high, false);  // range 0 applies whatever its flag
    TextureHandle t = ImageTexture({c.texel}, 1, 1, false);
    driver_->DrawQuadColourised(t, x, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFFu);
    ++x;
  }
  // One read after the whole table is drawn; the second loop walks the cases in the same order to
  // find their pixels again.
  ReadBack();
  x = 0;
  for (const Case& c : cases) {
    const Colour3 in{((c.texel >> 16) & 255) / 255.0, ((c.texel >> 8) & 255) / 255.0,
                     (c.texel & 255) / 255.0};
    const Colour3 out = ColouriseReference(in, c.hue, c.sat, c.light, c.low, c.high);
    const Rgba p = Pixel(x, 0);
    // Allows one step of an 8-bit channel, as the reference is not rounded, plus a little for
    // float error.
    EXPECT_NEAR(p.r, out.r * 255, 1.01) << c.what;
    EXPECT_NEAR(p.g, out.g * 255, 1.01) << c.what;
    EXPECT_NEAR(p.b, out.b * 255, 1.01) << c.what;
    ++x;
  }
  // Spot checks that do not lean on the reference.
  EXPECT_EQ(Pixel(3, 0).r, 255);  // stopped at hue 1: still red
  EXPECT_EQ(Pixel(3, 0).g, 0);
  EXPECT_EQ(Pixel(6, 0), (Rgba{128, 128, 128, 255}));  // white, lightness 0.5
}

// The double blend fan shows one picture per pixel when its masks are 0 or 1; each of the nine ranges
// alone must recolour its own picture and leave the two others, blended or not.
TEST_F(DisplayDriverGLTest, NineRangeFanAppliesEachRangeToItsOwnPicture) {
  // Each picture has a different strongest channel, so showing the wrong one is caught as well.
  const uint32_t texels[3] = {0xFFC04020u, 0xFF40C020u, 0xFF2040C0u};
  TextureHandle pictures[3];
  for (int u = 0; u < 3; ++u) pictures[u] = ImageTexture({texels[u]}, 1, 1, false);
  // Only the alpha of a mask texel matters here: 0 hides the picture it controls and full alpha
  // shows it.
  TextureHandle off = ImageTexture({0x00000000u}, 1, 1, true);
  TextureHandle on = ImageTexture({0xFF000000u}, 1, 1, true);
  // Masks that pick picture 0, 1 or 2.
  const TextureHandle masks[3][2] = {{off, off}, {on, off}, {off, on}};
  for (int blended = 0; blended < 2; ++blended) {
    for (int range = 0; range < 9; ++range) {
      ClearRanges();
      // Range 5, for instance, is unit 1, k 2: the third range of the second picture.
      SetRange(range / 3, range % 3, 0.5f, 0, 0, 0, 1, true);
      driver_->SetAlphaBlend(blended != 0);
      for (int shown = 0; shown < 3; ++shown) {
        // Gives each combination a pixel of its own: 27 columns, with one row for each blend
        // setting. Range 5 with picture 1 lands in column 16.
        const float x = static_cast<float>(range * 3 + shown);
        const float y = static_cast<float>(blended);
        ScreenVertex* v = driver_->ReserveVertices(4);
        // Full light and no fog, so the picture reaches the pixel unaltered except for the range
        // under test.
        v[0] = {x, y, 0, 1, 0xFF000000u, 0, 0};
        v[1] = {x + 1, y, 0, 1, 0xFF000000u, 1, 0};
        v[2] = {x + 1, y + 1, 0, 1, 0xFF000000u, 1, 1};
        v[3] = {x, y + 1, 0, 1, 0xFF000000u, 0, 1};
        driver_->DrawFan5(pictures[0], pictures[1], pictures[2], masks[shown][0], masks[shown][1]);
      }
    }
  }
  ReadBack();
  for (int blended = 0; blended < 2; ++blended) {
    for (int range = 0; range < 9; ++range) {
      for (int shown = 0; shown < 3; ++shown) {
        const uint32_t c = texels[shown];
        Colour3 want{((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0};
        // Only the picture that owns the range is recoloured. With a shift of 0.5 the hue of
        // picture 0 goes from 0.03 to 0.53, while that of picture 2, about 0.63, stops at 1.
        if (range / 3 == shown) want = ColouriseReference(want, 0.5, 0, 0, 0, 1);
        const Rgba p = Pixel(range * 3 + shown, blended);
        const std::string what = "range " + std::to_string(range) + ", picture " + std::to_string(shown) +
                                 (blended ? ", blended" : "");
        EXPECT_NEAR(p.r, want.r * 255, 1.01) << what;
        EXPECT_NEAR(p.g, want.g * 255, 1.01) << what;
        EXPECT_NEAR(p.b, want.b * 255, 1.01) << what;
      }
    }
  }
}

TEST_F(DisplayDriverGLTest, LitFanAddsFogAndScalesByLight) {
  TextureHandle t = ImageTexture({0xFF8040C0u}, 1, 1, false);
  // Without active ranges the fan shows light and fog alone.
  ClearRanges();
  ScreenVertex* v = driver_->ReserveVertices(4);
  // Light 0.5 in the alpha byte, fog (16, 32, 48) in the colour bytes.
  const uint32_t lit = 0x80103020u;
  v[0] = {0, 0, 0, 1, lit, 0, 0};
  v[1] = {8, 0, 0, 1, lit, 1, 0};
  v[2] = {8, 8, 0, 1, lit, 1, 1};
  v[3] = {0, 8, 0, 1, lit, 0, 1};
  driver_->DrawFan1(t);
  ReadBack();
  const double light = 128 / 255.0;
  // Red is 128 * 0.502 + 16, about 80.3. In the same way green is 32.1 + 48 and blue 96.4 + 32,
  // each channel with its own fog byte.
  EXPECT_NEAR(Pixel(3, 3).r, 0x80 * light + 0x10, 1.01);
  EXPECT_NEAR(Pixel(3, 3).g, 0x40 * light + 0x30, 1.01);
  EXPECT_NEAR(Pixel(3, 3).b, 0xC0 * light + 0x20, 1.01);
}

TEST_F(DisplayDriverGLTest, CaptureReadsScaledRgb565RowsTopDownAfterPresent) {
  // Four different quadrants, so a capture flipped either way or with swapped channels gives wrong
  // corners.
  driver_->FillRect(0xFFFF0000u, 0, 0, 32, 24);   // red top left
  driver_->FillRect(0xFF00FF00u, 32, 0, 32, 24);  // green top right
  driver_->FillRect(0xFF0000FFu, 0, 24, 32, 24);  // blue bottom left
  driver_->FillRect(0xFFFFFFFFu, 32, 24, 32, 24);
  driver_->EndScene();
  driver_->Present();

  EXPECT_FALSE(driver_->HasCaptureSurfaces());
  // An unsupported format must be refused even though the size is valid.
  EXPECT_FATAL_AT(driver_->CreateCaptureSurfaces(4, 2, 4), "Display/Driver/DisplayDriverGL", 324);
  driver_->CreateCaptureSurfaces(4, 2, 3);
  EXPECT_TRUE(driver_->HasCaptureSurfaces());
  int32_t w = 0;
  int32_t h = 0;
  driver_->GetCaptureSize(&w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);

  CaptureLock lock{};
  driver_->LockCapture(&lock, 0, 0, 64, 48);
  ASSERT_NE(lock.pixels, nullptr);
  // Four pixels of two bytes each.
  EXPECT_EQ(lock.pitch, 8);
  // Captures lock by reference and reads it on each call, so after the second LockCapture it
  // follows the new pixels and pitch.
  auto row = [&](int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(lock.pixels) + y * lock.pitch);
  };
  // Each capture pixel covers 16 x 24 frame pixels, which lie inside one quadrant, so the colours
  // come out unmixed.
  EXPECT_EQ(row(0)[0], 0xF800);
  EXPECT_EQ(row(0)[3], 0x07E0);
  EXPECT_EQ(row(1)[0], 0x001F);
  EXPECT_EQ(row(1)[3], 0xFFFF);
  // The first lock is given back before the surface is locked again with another rectangle.
  driver_->UnlockCapture();

  // A rectangle of the frame is scaled onto the whole capture.
  driver_->LockCapture(&lock, 32, 24, 32, 24);
  // The source is the white quadrant alone, so opposite corners of the capture must both be white.
  EXPECT_EQ(row(0)[0], 0xFFFF);
  EXPECT_EQ(row(1)[3], 0xFFFF);
  driver_->UnlockCapture();
  driver_->ReleaseCaptureSurfaces();
  EXPECT_FALSE(driver_->HasCaptureSurfaces());
}

TEST_F(DisplayDriverGLTest, ViewportClipsAndResetRestoresTheWholeTarget) {
  driver_->SetViewport(4, 4, 8, 8);
  driver_->FillRect(0xFFFFFFFFu, 0, 0, 64, 48);
  driver_->ResetViewport();
  // Lies wholly outside the old viewport, up to the last pixel (63, 47), so it shows only if the
  // reset worked.
  driver_->FillRect(0xFF0000FFu, 60, 44, 4, 4);
  ReadBack();
  // Pixels on either side of the edges: 3 and 12 stay black while 4 and 11 are filled, so the
  // viewport is exactly 8 wide.
  EXPECT_EQ(Pixel(3, 4), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(4, 4), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(11, 11), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(12, 11), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(63, 47), (Rgba{0, 0, 255, 255}));
  // A new frame starts black.
  driver_->BeginScene();
  ReadBack();
  EXPECT_EQ(Pixel(4, 4), (Rgba{0, 0, 0, 255}));
}

TEST_F(DisplayDriverGLTest, DeviceComesBackOnANewWindow) {
  {
    // Lives for this block only, so textures of the second device are not counted.
    const GLTextureSpy spy;
    TextureHandle t = ImageTexture({0xFF00FF00u}, 1, 1, false);
    (void)t;
    EXPECT_EQ(spy.LiveTextures(), 1u);
    driver_->ReleaseDevice();
    EXPECT_FALSE(driver_->HasDevice());
    // The release must delete the texture although a handle to it is still held.
    EXPECT_EQ(spy.LiveTextures(), 0u);
  }
  // The old window is destroyed by this assignment, which is why the device was released before
  // it.
  window_ = std::make_unique<Platform::Window>("again", 32, 16, Platform::Window::kWindowed);
  driver_->CreateDeviceOnWindow(window_.get(), false);
  EXPECT_TRUE(driver_->HasDevice());
  Size size{};
  driver_->GetClientSize(&size);
  // The size must come from the new window; a value kept from the old device would show here.
  EXPECT_EQ(size.width, 32);
  EXPECT_EQ(size.height, 16);
  ASSERT_TRUE(driver_->BeginScene());
  driver_->FillRect(0xFFFF0000u, 0, 0, 32, 16);
  std::vector<uint8_t> rgba;
  int32_t w = 0;
  int32_t h = 0;
  driver_->ReadBackBuffer(rgba, &w, &h);
  // Stops before the index below, which relies on a row of 32 pixels.
  ASSERT_EQ(w, 32);
  EXPECT_EQ(rgba[0], 255);
  // The red byte of the last pixel, (31, 15). Together with the first byte it shows that the fill
  // reached opposite corners of the new target.
  EXPECT_EQ(rgba[(15 * 32 + 31) * 4], 255);
}

}  // namespace
}  // namespace OrvaneTest
