/*
 * Draws whole scenes with the GL driver on a 256 x 192 window and compares each finished frame
 * with a stored picture of the same name. SetUp opens the window, creates the device, begins the
 * scene and paints a background. A test then builds its textures from bytes computed on the CPU,
 * draws them in a fixed layout and passes Frame() to MatchesGoldenFrame as its last step. Any
 * change to a coordinate, colour or draw order therefore changes the expected picture too.
 */
#include <squish.h>

#include <algorithm>
#include <cmath>
#include <list>

#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"
#include "common/OffscreenDisplay.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;

// Golden frames of the driver, rendered offscreen on Mesa's llvmpipe.
class DisplayDriverGLGoldenTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so no test draws without a begun
  // scene. The fill is a dark blue-grey rather than black, so transparent and black texels look
  // different in the frame.
  void SetUp() override {
    window_ = std::make_unique<Platform::Window>("golden", kWidth, kHeight, Platform::Window::kWindowed);
    driver_ = std::make_unique<DisplayDriverGL>(nullptr);
    driver_->CreateDeviceOnWindow(window_.get(), false);
    ASSERT_TRUE(driver_->BeginScene());
    driver_->FillRect(0xFF203040u, 0, 0, kWidth, kHeight);
  }
  // The driver is dropped before the window it was created on.
  void TearDown() override {
    driver_.reset();
    window_.reset();
  }

  OrvaneTools::RgbaImage Frame() { return OrvaneTools::EndFrame(*driver_); }

  // A 16 x 16 picture: a diagonal colour ramp with a ring whose alpha fades out.
  static uint32_t Picture(int x, int y, bool alpha) {
    // Red grows to the right and green downwards, each up to 240, so a flipped or shifted texture
    // is visible. Blue falls to 255 - 30 * 8 = 15 in the last corner and never goes negative.
    const int r = x * 16;
    const int g = y * 16;
    const int b = 255 - (x + y) * 8;
    const float d = std::hypot(x - 7.5f, y - 7.5f);
    int a = 255;
    // Opaque within 4 pixels of the centre, then 60 less per pixel: at distance 6 the alpha is 255
    // - 120 = 135. From 8 outwards it is 0.
    if (alpha) a = d < 4 ? 255 : d < 8 ? 255 - int((d - 4) * 60) : 0;
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b & 255);
  }

  // Takes the bytes over and keeps them in store_, because the driver is given both the address of
  // the stored vector and a pointer to its data. A std::list never moves its elements on
  // push_back, so earlier images keep their distinct addresses while more are added.
  TextureHandle Image(int formatCode, int w, int h, std::vector<uint8_t> bytes, int levels = 1) {
    store_.push_back(std::move(bytes));
    TextureHandle t = nullptr;
    driver_->GetImageDataTexture(
        &t, &store_.back(), {formatCode, w, h, levels, store_.back().data(), store_.back().size(), "golden"});
    return t;
  }

  TextureHandle Argb(bool alpha, int size = 16) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Scales the 16 x 16 picture by nearest pixel. At size 32, columns 0 and 1 both give
        // picture column 0.
        const uint32_t c = Picture(x * 16 / size, y * 16 / size, alpha);
        // Lowest byte first, so memory holds blue, green, red, alpha.
        bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
      }
    }
    return Image(alpha ? 2 : 1, size, size, bytes);
  }

  TextureHandle Dxt(bool five) {
    std::vector<uint8_t> bytes;
    // Compressed data is ordered block by block, 4 x 4 pixels each. For by 0, bx 1 and i 5 the
    // source pixel is (5, 1).
    for (int by = 0; by < 4; ++by) {
      for (int bx = 0; bx < 4; ++bx) {
        uint8_t rgba[64];
        for (int i = 0; i < 16; ++i) {
          const uint32_t c = Picture(bx * 4 + i % 4, by * 4 + i / 4, five);
          // squish reads red, green, blue, alpha, the reverse colour order of the bytes Argb
          // writes.
          rgba[i * 4] = uint8_t(c >> 16);
          rgba[i * 4 + 1] = uint8_t(c >> 8);
          rgba[i * 4 + 2] = uint8_t(c);
          rgba[i * 4 + 3] = uint8_t(c >> 24);
        }
        // Large enough for either format. DXT1 fills 8 bytes and DXT5 16, and only those are
        // appended, giving 128 or 256 bytes for the 16 blocks.
        uint8_t block[16];
        squish::Compress(rgba, block, five ? squish::kDxt5 : squish::kDxt1);
        bytes.insert(bytes.end(), block, block + (five ? 16 : 8));
      }
    }
    return Image(five ? 9 : 5, 16, 16, bytes);
  }

  // Orange and cream blocks, opaque.
  TextureHandle Checker() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
      // Squares of 4 x 4 texels. i = 4 is (4, 0), 1 + 0 is odd, so orange; i = 68 is (4, 4), 1 + 1
      // is even, so cream. The bytes again run blue, green, red, alpha.
      const bool odd = ((i % 16) / 4 + (i / 16) / 4) % 2 != 0;
      bytes.insert(bytes.end(), odd ? std::initializer_list<uint8_t>{0, 140, 255, 255}
                                    : std::initializer_list<uint8_t>{200, 240, 240, 255});
    }
    return Image(1, 16, 16, bytes);
  }

  // A dark red diagonal cross on transparency.
  TextureHandle Cross() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
      const int x = i % 16;
      const int y = i / 16;
      // Two bands, each five texels across in a row away from the corners. (0, 15) lies on the
      // second, since 0 + 15 - 15 = 0, while (8, 2) misses both with 6 and 5.
      const bool on = std::abs(x - y) < 3 || std::abs(x + y - 15) < 3;
      bytes.insert(bytes.end(), {40, 20, uint8_t(on ? 200 : 0), uint8_t(on ? 255 : 0)});
    }
    return Image(2, 16, 16, bytes);
  }

  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<DisplayDriverGL> driver_;
  std::list<std::vector<uint8_t>> store_;
  // Like indices_, a member so that it outlives the driver, which TearDown resets first.
  std::vector<uint16_t> palette_;
  std::vector<uint8_t> indices_;
};

TEST_F(DisplayDriverGLGoldenTest, QuadsOfEachKind) {
  palette_.resize(256);
  indices_.resize(16 * 16);
  // Packed as 5 bits red, 6 green, 5 blue. Entry 200 has red 25, green 55 >> 2 = 13 and blue 8,
  // which makes 0xC9A8.
  for (int i = 0; i < 256; ++i) palette_[i] = uint16_t((i >> 3) << 11 | ((255 - i) >> 2) << 5 | (i & 31));
  palette_[0] = 0xFFFF;
  // Alternate 4 x 4 squares use entry 0, set to white above, and the others use their own position
  // as index. The plain and the keyed texture are both built from this data, so the frame shows
  // them side by side.
  for (int i = 0; i < 256; ++i) indices_[i] = uint8_t(((i % 16) / 4 + (i / 16) / 4) % 2 == 0 ? 0 : i);
  std::vector<uint16_t> thumbnail(16 * 16);
  // Red rises by 2 per column to 30 and green by 4 per row to 60, so both stay inside their 5 and
  // 6 bits.
  for (int i = 0; i < 256; ++i) thumbnail[i] = uint16_t((i % 16 * 2) << 11 | (i / 16 * 4) << 5 | 16);
  uint32_t maskBits[8] = {};
  for (int i = 0; i < 256; ++i) {
    // One bit per pixel, lowest bit first, 32 pixels to a word. Pixel (5, 3) is i = 53, so word 1,
    // bit 21; it lies about 5.1 from the centre and is set.
    if (std::hypot(i % 16 - 7.5, i / 16 - 7.5) < 6) maskBits[i / 32] |= 1u << (i % 32);
  }
  AlphaMask mask{16, 16, maskBits};

  TextureHandle kinds[8];
  kinds[0] = Argb(false);
  kinds[1] = Argb(true);
  kinds[2] = Dxt(false);
  kinds[3] = Dxt(true);
  driver_->GetRgb565Texture(&kinds[4], thumbnail.data(), 16, 16);
  driver_->GetBitmapTexture(&kinds[5], indices_.data(), palette_.data(), 0, 16, 16, false);
  driver_->GetBitmapTextureKeyed(&kinds[6], indices_.data(), palette_.data(), 0, 16, 16, false);
  driver_->GetAlphaTexture(&kinds[7], &mask);
  // The lower half turns light grey, so the rotated, translucent and last mirrored rows blend over
  // a different background from the rows above.
  driver_->FillRect(0xFFC0C0C0u, 0, 96, kWidth, 96);

  for (int k = 0; k < 8; ++k) {
    // One column per texture kind. The last starts at 4 + 7 * 31 = 221, and its widest quad, 28
    // pixels, ends at 249, inside the 256.
    const float x = 4.0f + k * 31;
    driver_->DrawQuad(kinds[k], x, 4, 16, 16, 0, 0, 16, 16, 0xFFFFFFFFu);           // 1:1
    driver_->DrawQuad(kinds[k], x, 24, 28, 28, 0, 0, 16, 16, 0xFFFFFFFFu);          // scaled
    driver_->DrawQuadMirrored(kinds[k], x, 56, 16, 16, 0, 0, 16, 16, 0xFFFFFFFFu);  // mirrored
    driver_->DrawQuad(kinds[k], x, 76, 16, 16, 4, 4, 8, 8, 0xFFFF8040u);            // part, tinted
    // Rotated quads are placed by their centre, not their top left corner, hence the added 12.
    driver_->DrawQuadRotated(kinds[k], x + 12, 116, 16, 16, 0, 0, 16, 16, 0.5f, 0xFFFFFFFFu);
    driver_->DrawQuad(kinds[k], x, 140, 24, 24, 0, 0, 16, 16, 0x80FFFFFFu);  // translucent
    // Shrinks across and stretches down in one draw, so the two axes must scale independently.
    driver_->DrawQuadMirrored(kinds[k], x, 168, 8, 20, 0, 0, 16, 16, 0xFFFFFFFFu);
  }
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "driver_quads"));
}

TEST_F(DisplayDriverGLGoldenTest, ColourisedQuads) {
  // A hue wheel in 32 columns over a lightness ramp in 16 rows.
  std::vector<uint8_t> bytes;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float h = x / 32.0f * 6;
      // Runs from 0.15 in the top row to 0.9 in the bottom row.
      const float l = 0.15f + y / 20.0f;
      float rgb[3];
      for (int c = 0; c < 3; ++c) {
        const float k = std::fmod(h + (c == 0 ? 0 : c == 1 ? 4 : 2), 6.0f);
        // f is how far this channel is pulled towards 0.9, as a trapezoid around the hue circle.
        // At x = 0 red and green have f = 0 and blue has 1, so the first column is blue. In the
        // last row l is 0.9 as well, so the channels meet and the row is grey.
        const float f = std::max(0.0f, std::min({k, 4 - k, 1.0f}));
        rgb[c] = l * (1 - 0.8f * f) + 0.8f * f * 0.9f;
      }
      bytes.insert(bytes.end(), {uint8_t(rgb[2] * 255), uint8_t(rgb[1] * 255), uint8_t(rgb[0] * 255), 255});
    }
  }
  TextureHandle wheel = Image(1, 32, 16, bytes);
  auto& ranges = driver_->colourisation.ranges[0];
  const float s = 1 / 255.0f;
  // The ranges of the first picture for one row of the frame. Each lists hue, saturation and
  // lightness shifts, low and high hue bounds, and the active flag. The rows go from no change
  // through one and two ranges to three that split the hues at 85 and 170, then one with a full
  // negative hue shift.
  struct Setting {
    ColourRange r0, r1, r2;
  } settings[] = {
      {{0, 0, 0, 0, 0, 0}, {}, {}},
      {{120 * s, 0, 0, 0, 40 * s, 1}, {}, {}},
      {{0, -200 * s, 0, 60 * s, 120 * s, 1}, {}, {}},
      {{0, 0, 80 * s, 120 * s, 200 * s, 1}, {-60 * s, 60 * s, -40 * s, 160 * s, 1, 1}, {}},
      {{40 * s, 0, 0, 0, 85 * s, 1},
       {0, 100 * s, 0, 86 * s, 170 * s, 1},
       {200 * s, 0, -30 * s, 171 * s, 1, 1}},
      {{-255 * s, 0, 0, 0, 1, 1}, {}, {}},
  };
  int row = 0;
  for (const Setting& setting : settings) {
    // The ranges live on the driver and persist between draws, so the three are overwritten each
    // time; an empty entry clears what the previous row set.
    ranges[0] = setting.r0;
    ranges[1] = setting.r1;
    ranges[2] = setting.r2;
    // Rows are 30 apart for quads 28 high, so the sixth ends at 4 + 150 + 28 = 182, above the
    // bottom edge.
    const float y = 4.0f + row * 30;
    // The plain quad ignores the ranges and serves as the uncoloured original beside the three
    // recoloured ones.
    driver_->DrawQuad(wheel, 4, y, 64, 28, 0, 0, 32, 16, 0xFFFFFFFFu);
    driver_->DrawQuadColourised(wheel, 72, y, 64, 28, 0, 0, 32, 16, 0xFFFFFFFFu);
    driver_->DrawQuadMirroredColourised(wheel, 140, y, 32, 16, 0, 0, 32, 16, 0xFFFFFFFFu);
    driver_->DrawQuadRotatedColourised(wheel, 216, y + 14, 48, 20, 0, 0, 32, 16, -0.3f, 0xFFFFFFFFu);
    ++row;
  }
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "driver_colourised"));
}

TEST_F(DisplayDriverGLGoldenTest, FansOfEachFamily) {
  TextureHandle wall = Argb(false, 32);
  TextureHandle overlay = Cross();
  // Despite its name, this texture holds uncompressed four-byte texels.
  TextureHandle dxt = Checker();
  uint32_t stripes[8] = {};
  uint32_t circle[8] = {};
  for (int i = 0; i < 256; ++i) {
    // Columns 0 to 3 and 8 to 11 are set, giving vertical stripes; the second mask is a disc of
    // radius 5.
    if ((i % 16) / 4 % 2 == 0) stripes[i / 32] |= 1u << (i % 32);
    if (std::hypot(i % 16 - 7.5, i / 16 - 7.5) < 5) circle[i / 32] |= 1u << (i % 32);
  }
  AlphaMask stripeMask{16, 16, stripes};
  AlphaMask circleMask{16, 16, circle};
  TextureHandle mask0 = nullptr;
  TextureHandle mask1 = nullptr;
  driver_->GetAlphaTexture(&mask0, &stripeMask);
  driver_->GetAlphaTexture(&mask1, &circleMask);

  // A wall in perspective: the far edge (right) is smaller and darker.
  auto wallFan = [&](float x, float y) {
    // Rewrites the four corners clockwise on the screen, since a counter-clockwise fan is culled.
    ScreenVertex* v = driver_->ReserveVertices(4);
    const float nearRhw = 1.0f;
    // With perspective-correct sampling, the point halfway across the screen has u = 0.4 / (1 +
    // 0.4), about 0.29, not 0.5. Affine sampling would shift the texture visibly.
    const float farRhw = 0.4f;
    v[0] = {x, y, 0, nearRhw, 0xFF000000u, 0, 0};
    // The alpha byte scales the picture, here to 96 / 255, and the colour bytes are added as fog.
    v[1] = {x + 70, y + 12, 0, farRhw, 0x60101820u, 1, 0};
    v[2] = {x + 70, y + 48, 0, farRhw, 0x60101820u, 1, 1};
    v[3] = {x, y + 60, 0, nearRhw, 0xFF000000u, 0, 1};
  };
  driver_->SetSampling3D();
  auto& ranges = driver_->colourisation.ranges;
  // Starts from inactive ranges for each picture, so every recoloured fan below differs by just
  // the one range set before it.
  for (auto& unit : ranges) {
    for (auto& r : unit) r = ColourRange{};
  }
  wallFan(4, 4);
  driver_->DrawFan1(wall);
  ranges[0][0] = {0.4f, 0, 0, 0, 1, 1};
  wallFan(88, 4);
  driver_->DrawFan1(wall);
  ranges[0][0] = ColourRange{};
  wallFan(172, 4);
  driver_->DrawFan2(wall, overlay);
  wallFan(4, 70);
  driver_->DrawFan3(wall, dxt, mask0);
  // A saturation shift of -1 over the whole hue circle turns the second picture grey and leaves
  // the wall as it was.
  ranges[1][0] = {0, -1, 0, 0, 1, 1};
  wallFan(88, 70);
  driver_->DrawFan3(wall, dxt, mask0);
  ranges[1][0] = ColourRange{};
  wallFan(172, 70);
  driver_->DrawFan4(wall, dxt, overlay, mask0);
  wallFan(4, 132);
  driver_->DrawFan5(wall, dxt, overlay, mask0, mask1);
  ranges[2][1] = {-0.5f, 0, 0, 0, 1, 1};  // range 1 alone: the nine-range programs test each flag
  wallFan(88, 132);
  driver_->DrawFan5(wall, dxt, overlay, mask0, mask1);
  // Back to 2D sampling before the untextured fans.
  driver_->SetSampling2D();
  // A coloured fan with a vertex per corner of a hexagon, and a counter-clockwise one that is culled.
  ScreenVertex* v = driver_->ReserveVertices(8);
  v[0] = {212, 160, 0, 1, 0xFFFFFFFFu, 0, 0};
  for (int i = 0; i < 7; ++i) {
    const float a = float(i) * 3.14159265f / 3;
    const uint32_t colour = 0xFF000000u | (i % 3 == 0 ? 0xFF0000u : i % 3 == 1 ? 0x00FF00u : 0x0000FFu);
    // Seven rim points around the centre: i = 6 repeats the angle of i = 0 to close the hexagon,
    // and 6 % 3 = 0 gives it the same red, so there is no colour seam. With y pointing down,
    // growing angles run clockwise.
    v[i + 1] = {212 + 28 * std::cos(a), 160 + 28 * std::sin(a), 0, 1, colour, 0, 0};
  }
  driver_->DrawColouredFan();
  v = driver_->ReserveVertices(3);
  // Overlaps the hexagon and is drawn last in white, so a failure to cull it would be obvious.
  v[0] = {180, 180, 0, 1, 0xFFFFFFFFu, 0, 0};
  v[1] = {180, 190, 0, 1, 0xFFFFFFFFu, 0, 0};
  v[2] = {250, 185, 0, 1, 0xFFFFFFFFu, 0, 0};
  driver_->DrawColouredFan();
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "driver_fans"));
}

TEST_F(DisplayDriverGLGoldenTest, LinesAndRectangles) {
  driver_->FillRect(0xFFFF0000u, 10, 10, 60, 40);
  // Overlaps the opaque rectangle at about half strength, and the next one overlaps at about a
  // quarter, so the result depends on draw order.
  driver_->FillRect(0x8000FF00u, 40, 30, 60, 40);
  driver_->FillRect(0x400000FFu, 70, 20, 60, 60);
  driver_->FillRect(0xFFFFFFFFu, 150, 10, 1, 1);
  // Leaves a single background column at x = 151 beside the one-pixel rectangle, which exposes
  // edges that spill by one.
  driver_->FillRect(0xFFFFFFFFu, 152, 10, 3, 2);
  // FillRect changes the blend state by its colour, so it is set here rather than left to
  // whichever rectangle came last.
  driver_->SetAlphaBlend(false);
  ScreenVertex* v = driver_->ReserveVertices(33);
  for (int i = 0; i < 16; ++i) {
    // Sixteen spokes over half a turn, from 0 to 15/16 of pi, cover shallow, steep and diagonal
    // slopes in both directions.
    const float a = i * 3.14159265f / 16;
    const uint32_t colour = 0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(255 - i * 16) << 8 | 0x80;
    // The half pixel puts the endpoint on a pixel centre, so rounding does not decide which pixel
    // is lit.
    v[2 * i] = {128.5f, 140.5f, 0, 1, colour, 0, 0};
    v[2 * i + 1] = {128.5f + 48 * std::cos(a), 140.5f + 48 * std::sin(a), 0, 1, colour, 0, 0};
  }
  v[32] = {0, 0, 0, 1, 0xFFFFFFFFu, 0, 0};  // odd last vertex: no line
  driver_->DrawLines();
  v = driver_->ReserveVertices(4);
  v[0] = {10.5f, 100.5f, 0, 1, 0xFFFFFF00u, 0, 0};
  v[1] = {60.5f, 100.5f, 0, 1, 0xFFFFFF00u, 0, 0};
  v[2] = {10.5f, 110.5f, 0, 1, 0xFF00FFFFu, 0, 0};
  v[3] = {10.5f, 180.5f, 0, 1, 0xFFFF00FFu, 0, 0};
  driver_->DrawLines();
  driver_->SetViewport(180, 100, 40, 40);
  // Overhangs the viewport on each side, 160 to 260 against 180 to 220 across, so what shows is
  // exactly the clipped 40 x 40 square.
  driver_->FillRect(0xFFFFA000u, 160, 90, 100, 100);
  driver_->ResetViewport();
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "driver_lines_rects"));
}

}  // namespace
}  // namespace OrvaneTest
