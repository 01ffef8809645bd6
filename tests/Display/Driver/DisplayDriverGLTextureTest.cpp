#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Display/Driver/DriverGLFixture.h"
#include "Display/Driver/PixelPrograms.h"
#include "common/OffscreenDisplay.h"
#include "support/FatalHook.h"
#include "support/GLTextureSpy.h"

namespace OrvaneTest {
namespace {

// The spy sees the driver's texture names come and go.
class DisplayDriverGLTextureTest : public DriverGLFixture {
 protected:
  void SetUp() override {
    DriverGLFixture::SetUp();
    spy_.emplace();
  }
  void TearDown() override {
    spy_.reset();
    DriverGLFixture::TearDown();
  }

  size_t CachedTextures() const { return spy_->LiveTextures(); }

  std::optional<GLTextureSpy> spy_;
};

TEST_F(DisplayDriverGLTextureTest, CachesByKeyKindAndTransposedFlag) {
  const uint16_t palette[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const uint8_t pixels[6] = {0, 1, 2, 3, 0, 1};
  TextureHandle opaque = nullptr;
  TextureHandle again = nullptr;
  TextureHandle keyed = nullptr;
  TextureHandle transposed = nullptr;
  driver_->GetBitmapTexture(&opaque, pixels, palette, 0, 3, 2, false);
  driver_->GetBitmapTexture(&again, pixels, palette, 0, 3, 2, false);
  driver_->GetBitmapTextureKeyed(&keyed, pixels, palette, 0, 3, 2, false);
  driver_->GetBitmapTexture(&transposed, pixels, palette, 0, 3, 2, true);
  EXPECT_EQ(opaque, again);
  EXPECT_NE(opaque, keyed);
  EXPECT_NE(opaque, transposed);
  EXPECT_EQ(static_cast<DisplayDriverGL::Texture*>(transposed)->width, 2);
  EXPECT_EQ(static_cast<DisplayDriverGL::Texture*>(transposed)->height, 3);

  // The same buffer as RGB565 is an entry of its own, and the one ReleaseBitmapTexture drops.
  const uint16_t* thumbnail = reinterpret_cast<const uint16_t*>(pixels);
  TextureHandle rgb = nullptr;
  driver_->GetRgb565Texture(&rgb, thumbnail, 1, 3);
  EXPECT_EQ(CachedTextures(), 4u);
  driver_->ReleaseBitmapTexture(palette);  // never cached: nothing happens
  EXPECT_EQ(CachedTextures(), 4u);
  driver_->ReleaseBitmapTexture(thumbnail);
  EXPECT_EQ(CachedTextures(), 3u);
  driver_->ReleaseAllTextures();
  EXPECT_EQ(CachedTextures(), 0u);
  driver_->GetBitmapTexture(&again, pixels, palette, 0, 3, 2, false);
  EXPECT_EQ(CachedTextures(), 1u);
}

using OutOfMemoryTest = DisplayDriverGLTextureTest;

TEST_F(OutOfMemoryTest, FirstFailureFreesTheCachesAndTriesAgainSecondIsFatal) {
  const uint16_t palette[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const uint8_t pixels[3][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 1, 1}};
  TextureHandle first = nullptr;
  TextureHandle second = nullptr;
  driver_->GetBitmapTexture(&first, pixels[0], palette, 0, 4, 1, false);
  driver_->GetBitmapTextureKeyed(&second, pixels[1], palette, 0, 4, 1, false);
  driver_->DrawQuad(second, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  EXPECT_EQ(CachedTextures(), 2u);

  // Once: the caches are emptied and the texture is made on the second try.
  spy_->RunOutOfMemory(1);
  TextureHandle third = nullptr;
  driver_->GetBitmapTexture(&third, pixels[2], palette, 0, 4, 1, false);
  EXPECT_EQ(spy_->OutOfMemoryAnswersLeft(), 0);
  EXPECT_EQ(CachedTextures(), 1u);
  driver_->FillRect(0xFF000000u, 0, 0, 64, 48);
  driver_->DrawQuad(third, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  ReadBack();
  EXPECT_EQ(Pixel(0, 0), (Rgba{0, 255, 0, 255}));
  // What was freed is made again on its next call.
  driver_->GetBitmapTexture(&first, pixels[0], palette, 0, 4, 1, false);
  EXPECT_EQ(CachedTextures(), 2u);

  // Twice: the fatal report.
  spy_->RunOutOfMemory(2);
  TextureHandle fourth = nullptr;
  EXPECT_FATAL_DETAIL(driver_->GetRgb565Texture(&fourth, reinterpret_cast<const uint16_t*>(pixels[1]), 2, 1),
                      FatalHead("Display/Driver/DisplayDriverGL", 429),
                      "OpenGL: Failed to create texture. Out of video memory.");
}

// The view fetches a polygon's textures one after another and then draws: a texture fetched for that
// draw stays usable when a later fetch runs out of memory, whether it was made for the draw or found in a
// cache (an engine picture drawn before and fetched again).
TEST_F(OutOfMemoryTest, TexturesFetchedForTheComingDrawSurviveTheRetry) {
  const uint16_t palette[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const uint8_t pixels[3][4] = {{0, 0, 0, 0}, {2, 2, 2, 2}, {1, 1, 1, 1}};
  Daxo::Image picture;  // white, four texels of blue, green, red and an unused byte
  picture.format = Daxo::kImageBgrx8;
  picture.width = picture.storedWidth = 4;
  picture.height = picture.storedHeight = 1;
  picture.pixels.assign(16, 255);
  TextureHandle drawnBefore = nullptr;
  TextureHandle pictureBefore = nullptr;
  TextureHandle base = nullptr;
  TextureHandle again = nullptr;
  TextureHandle overlay = nullptr;
  driver_->GetBitmapTexture(&drawnBefore, pixels[2], palette, 0, 4, 1, false);
  driver_->DrawQuad(drawnBefore, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  driver_->GetImageTexture(&pictureBefore, &picture);
  driver_->DrawQuad(pictureBefore, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  ASSERT_EQ(CachedTextures(), 2u);

  driver_->GetBitmapTexture(&base, pixels[0], palette, 0, 4, 1, false);
  driver_->GetImageTexture(&again, &picture);
  ASSERT_EQ(again, pictureBefore);
  const uint32_t pictureName = static_cast<DisplayDriverGL::Texture*>(again)->name;
  spy_->RunOutOfMemory(1);
  driver_->GetBitmapTextureKeyed(&overlay, pixels[1], palette, 0, 4, 1, false);
  EXPECT_EQ(spy_->OutOfMemoryAnswersLeft(), 0);
  // Only the texture drawn before and not fetched again went.
  EXPECT_EQ(CachedTextures(), 3u);
  ASSERT_TRUE(spy_->IsLive(pictureName));
  driver_->FillRect(0xFF000000u, 0, 0, 64, 48);
  driver_->DrawQuad(base, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  driver_->DrawQuad(overlay, 0, 1, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  driver_->DrawQuad(again, 0, 2, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  ReadBack();
  EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(0, 1), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(0, 2), (Rgba{255, 255, 255, 255}));
}

TEST_F(DisplayDriverGLTextureTest, ConvertsEachKindOnTheScreen) {
  const uint16_t palette[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const uint8_t pixels[4] = {0, 1, 2, 3};
  TextureHandle opaque = nullptr;
  TextureHandle keyed = nullptr;
  driver_->GetBitmapTexture(&opaque, pixels, palette, 0, 4, 1, false);
  driver_->GetBitmapTextureKeyed(&keyed, pixels, palette, 0, 4, 1, false);
  driver_->FillRect(0xFF808080u, 0, 0, 64, 48);
  driver_->DrawQuad(opaque, 0, 0, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);
  driver_->DrawQuad(keyed, 0, 1, 4, 1, 0, 0, 4, 1, 0xFFFFFFFFu);

  // A mask of 10 x 3 bits: its only word is partial and still shows.
  const uint32_t bits[1] = {0x3FFFFC00u};  // rows 1 and 2 opaque
  AlphaMask mask{10, 3, bits};
  TextureHandle alpha = nullptr;
  driver_->GetAlphaTexture(&alpha, &mask);
  driver_->DrawQuad(alpha, 20, 0, 10, 3, 0, 0, 10, 3, 0xFFFFFFFFu);

  const uint8_t transposedSource[6] = {0, 1, 2, 3, 0, 1};  // 3 x 2
  TextureHandle transposed = nullptr;
  driver_->GetBitmapTexture(&transposed, transposedSource, palette, 0, 3, 2, true);
  driver_->DrawQuad(transposed, 40, 0, 2, 3, 0, 0, 2, 3, 0xFFFFFFFFu);

  const uint16_t thumbnail[2] = {0xF800, 0x001F};
  TextureHandle rgb = nullptr;
  driver_->GetRgb565Texture(&rgb, thumbnail, 2, 1);
  driver_->DrawQuad(rgb, 50, 0, 2, 1, 0, 0, 2, 1, 0xFFFFFFFFu);
  ReadBack();

  EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(1, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(2, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(3, 0), (Rgba{255, 255, 255, 255}));  // opaque: the key colour is white
  EXPECT_EQ(Pixel(0, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(3, 1), (Rgba{128, 128, 128, 255}));  // keyed: transparent over the grey

  // An alpha texture is black with the mask as alpha.
  EXPECT_EQ(Pixel(20, 0), (Rgba{128, 128, 128, 255}));
  EXPECT_EQ(Pixel(20, 1), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(29, 2), (Rgba{0, 0, 0, 255}));

  // Column x, row y of the texture is source column y, row x.
  EXPECT_EQ(Pixel(40, 0), (Rgba{255, 0, 0, 255}));      // (0,0)
  EXPECT_EQ(Pixel(41, 0), (Rgba{255, 255, 255, 255}));  // source (0,1) = index 3
  EXPECT_EQ(Pixel(40, 2), (Rgba{0, 0, 255, 255}));      // source (2,0) = index 2
  EXPECT_EQ(Pixel(50, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(51, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(DisplayDriverGLTextureTest, UploadsImageFormatsAndChecksTheirSizes) {
  // DXT1: one 4 x 4 block of colour 0 = pure red, all indices 0.
  const uint8_t dxt1[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
  TextureHandle t = nullptr;
  driver_->GetImageDataTexture(&t, dxt1, {5, 4, 4, 1, dxt1, sizeof(dxt1), "red.dds"});
  EXPECT_FALSE(static_cast<DisplayDriverGL::Texture*>(t)->hasAlpha);
  driver_->DrawQuad(t, 0, 0, 4, 4, 0, 0, 4, 4, 0xFFFFFFFFu);

  // Three levels of a 4 x 4 DXT5 image need three 16-byte blocks.
  uint8_t dxt5[48] = {};
  TextureHandle levels = nullptr;
  EXPECT_FATAL_AT(driver_->GetImageDataTexture(&levels, dxt5, {9, 4, 4, 3, dxt5, 40, "short.dds"}),
                  "Display/Driver/DisplayDriverGL", 414);
  driver_->GetImageDataTexture(&levels, dxt5, {9, 4, 4, 3, dxt5, sizeof(dxt5), "ok.dds"});
  EXPECT_EQ(static_cast<DisplayDriverGL::Texture*>(levels)->levels, 3);

  // 1-bit images become alpha; unknown codes and levels on flat formats are refused.
  const uint8_t mono[2] = {0x05, 0x00};
  TextureHandle bits = nullptr;
  driver_->GetImageDataTexture(&bits, mono, {18, 3, 2, 1, mono, sizeof(mono), "mono.bmp"});
  EXPECT_TRUE(static_cast<DisplayDriverGL::Texture*>(bits)->hasAlpha);
  EXPECT_FATAL_AT(driver_->GetImageDataTexture(&bits, &bits, {12, 4, 4, 1, dxt5, sizeof(dxt5), "etc.ktx"}),
                  "Display/Driver/DisplayDriverGL", 507);
  EXPECT_FATAL_AT(driver_->GetImageDataTexture(&bits, &t, {1, 2, 2, 2, dxt5, sizeof(dxt5), "x.bmp"}),
                  "Display/Driver/DisplayDriverGL", 394);
  EXPECT_FATAL_DETAIL(
      driver_->GetImageDataTexture(&bits, &levels, {1, 1 << 20, 1, 1, dxt5, sizeof(dxt5), "huge.bmp"}),
      FatalHead("Display/Driver/DisplayDriverGL", 390), "OpenGL: Texture too large: huge.bmp (1048576x1)");
  ReadBack();
  EXPECT_EQ(Pixel(3, 3), (Rgba{255, 0, 0, 255}));
}

// The sharper filter is the identity where texels meet pixels one to one on whole pixels, so there the
// point sample it rests on is drawn instead; scaled or between pixels the filter does its work.
TEST_F(DisplayDriverGLTextureTest, SharperFilterKeepsTexelsAtOneToOne) {
  driver_.reset();
  const std::unique_ptr<Display> display = OrvaneTools::MakeGLDisplay(nullptr, window_.get());
  display->settings.sharper2D = true;
  DisplayDriverGL* driver = &OrvaneTools::GLDriverOf(*display);
  ASSERT_TRUE(driver->BeginScene());
  driver->SetSampling2D();
  std::vector<uint32_t> texels(64);
  for (uint32_t i = 0; i < 64; ++i)
    texels[i] = 0xFF000000u | ((i * 37) & 255) << 16 | ((i * 91) & 255) << 8 | (i * 13 & 255);
  DisplayDriverGL::ImageData data{
      1, 8, 8, 1, reinterpret_cast<const uint8_t*>(texels.data()), texels.size() * 4, "t"};
  TextureHandle t = nullptr;
  driver->GetImageDataTexture(&t, texels.data(), data);
  driver->DrawQuad(t, 20, 7, 16, 16, 0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(driver->LastProgram(), PixelPrograms::Index(PixelPrograms::kSharpQuad, 0, 0)) << "scaled";
  driver->DrawQuad(t, 40.5f, 7, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(driver->LastProgram(), PixelPrograms::Index(PixelPrograms::kSharpQuad, 0, 0)) << "between pixels";
  driver->DrawQuad(t, 5, 7, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(driver->LastProgram(), PixelPrograms::Index(PixelPrograms::kPlainQuad, 0, 0));
  int32_t w = 0;
  int32_t h = 0;
  driver->ReadBackBuffer(pixels_, &w, &h);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint32_t c = texels[y * 8 + x];
      const Rgba p = Pixel(5 + x, 7 + y);
      EXPECT_NEAR(p.r, (c >> 16) & 255, 1) << x << "," << y;
      EXPECT_NEAR(p.g, (c >> 8) & 255, 1) << x << "," << y;
      EXPECT_NEAR(p.b, c & 255, 1) << x << "," << y;
    }
  }
  driver->ReleaseDevice();
}

}  // namespace
}  // namespace OrvaneTest
