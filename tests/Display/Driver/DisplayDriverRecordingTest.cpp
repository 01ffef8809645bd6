/*
 * Exercises a display driver that records its draw calls, so no window or graphics device is
 * needed. Each test makes its own driver. Vertices go from the array ReserveVertices returns,
 * which the test fills, through a draw call without a count, into a log entry that LastCall finds
 * by name. Texture handles and capture memory are checked across a release too, since callers must
 * ask for them again afterwards.
 */
#include "Display/Driver/DisplayDriverRecording.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "support/FatalHook.h"

namespace {

TEST(DisplayDriverTest, RecordsKeepTheirLayoutAndDefaults) {
  // Three floats come before rhw, hence 12, and each later field adds four bytes.
  EXPECT_EQ(offsetof(ScreenVertex, rhw), 12u);
  EXPECT_EQ(offsetof(ScreenVertex, colour), 16u);
  EXPECT_EQ(offsetof(ScreenVertex, u), 20u);
  EXPECT_EQ(offsetof(ScreenVertex, v), 24u);
  EXPECT_EQ(sizeof(TextureHandle), sizeof(void*));

  RenderState state;
  // Both start away from their defaults, so the checks below see SetDefaults write them: mode goes
  // from 1 to 0, outline from 0 to 1.
  state.mode = 1;
  state.outline = 0;
  state.SetDefaults();
  EXPECT_EQ(state.mode, 0u);
  EXPECT_EQ(state.shadowX, 0.0f);
  EXPECT_EQ(state.shadowY, 0.0f);
  EXPECT_EQ(state.outline, 1);

  DisplayDriverRecording driver;
  for (int unit = 0; unit < ColourisationBlock::kUnits; ++unit) {
    EXPECT_EQ(driver.colourisation.loaded[unit], nullptr);
    for (const ColourRange& range : driver.colourisation.ranges[unit]) EXPECT_EQ(range.active, 0.0f);
  }
}

TEST(DisplayDriverTest, VertexReservationBounds) {
  DisplayDriverRecording driver;
  // A reservation holds 1 to 2048 vertices; 0 and 2049 end in the same fatal check.
  EXPECT_FATAL_AT(driver.ReserveVertices(0), "Display/Driver/DisplayDriverRecording", 212);
  EXPECT_FATAL_AT(driver.ReserveVertices(2049), "Display/Driver/DisplayDriverRecording", 212);
  ScreenVertex* first = driver.ReserveVertices(2048);
  EXPECT_EQ(driver.ReserveVertices(3), first) << "the same array every time";
}

TEST(DisplayDriverTest, FansAndLinesAreLoggedWithTheirVertices) {
  DisplayDriverRecording driver;
  ScreenVertex* v = driver.ReserveVertices(3);
  for (int i = 0; i < 3; ++i)
    v[i] = ScreenVertex{float(i), float(2 * i), 0.0f, 1.0f, 0xff000000u + i, 0.5f, 0.25f};
  int tex = 0;
  // The draw takes the three vertices last reserved. Vertex 2 was filled with y = 2 * 2, the 4
  // expected below.
  driver.DrawFan2(&tex, nullptr);
  const DisplayDriverRecording::Call* call = driver.LastCall("DrawFan2");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->slot, 33);
  EXPECT_EQ(call->pointers, (std::vector<const void*>{&tex, nullptr}));
  ASSERT_EQ(call->vertices.size(), 3u);
  EXPECT_EQ(call->vertices[2].y, 4.0f);
  EXPECT_EQ(call->vertices[2].colour, 0xff000002u);

  driver.ReserveVertices(2);
  driver.DrawLines();
  EXPECT_EQ(driver.LastCall("DrawLines")->vertices.size(), 2u);
}

TEST(DisplayDriverTest, TextureCacheAnswersTheSameHandleUntilReleased) {
  DisplayDriverRecording driver;
  uint8_t pixels[4] = {};
  uint16_t palette[4] = {};
  uint16_t otherPalette[4] = {};
  TextureHandle a = nullptr;
  TextureHandle b = nullptr;
  TextureHandle c = nullptr;
  driver.GetBitmapTexture(&a, pixels, palette, 0, 2, 2, false);
  driver.GetBitmapTexture(&b, pixels, palette, 0, 2, 2, false);
  driver.GetBitmapTexture(&c, pixels, otherPalette, 0, 2, 2, false);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  driver.ReleaseAllTextures();
  driver.GetBitmapTexture(&b, pixels, palette, 0, 2, 2, false);
  // The old handle is only compared, not used: the release ended it, and the same key now gets a
  // new one.
  EXPECT_NE(a, b);

  uint16_t thumbnail[4] = {};
  driver.GetRgb565Texture(&a, thumbnail, 2, 2);
  driver.ReleaseBitmapTexture(thumbnail);
  driver.GetRgb565Texture(&b, thumbnail, 2, 2);
  EXPECT_NE(a, b);
}

TEST(DisplayDriverTest, DeviceCaptureAndBlendRules) {
  DisplayDriverRecording driver;
  EXPECT_FALSE(driver.HasDevice());
  driver.CreateDevice(nullptr);
  EXPECT_TRUE(driver.HasDevice());

  EXPECT_FATAL_AT(driver.CreateCaptureSurfaces(256, 144, 2), "Display/Driver/DisplayDriverRecording", 140);
  driver.CreateCaptureSurfaces(256, 144, 3);
  EXPECT_TRUE(driver.HasCaptureSurfaces());
  CaptureLock lock{};
  driver.LockCapture(&lock, 0, 0, 512, 288);
  EXPECT_EQ(lock.pitch, 512);
  EXPECT_NE(lock.pixels, nullptr);
  driver.ReleaseDevice();
  EXPECT_FALSE(driver.HasDevice());
  // Without a device the lock is not fatal: it overwrites the earlier pitch and pointer with zero
  // and null, which a caller can test for.
  driver.LockCapture(&lock, 0, 0, 512, 288);
  EXPECT_EQ(lock.pitch, 0);
  EXPECT_EQ(lock.pixels, nullptr);

  // The colour's top byte decides: after 0xff blending is off, and 0xfe is already enough to turn
  // it on.
  driver.FillRect(0xff112233u, 0, 0, 1, 1);
  EXPECT_FALSE(driver.alphaBlend());
  driver.FillRect(0xfe112233u, 0, 0, 1, 1);
  EXPECT_TRUE(driver.alphaBlend());
  driver.SetAlphaBlend(false);
  driver.DrawText("", 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(driver.alphaBlend()) << "empty text still switches blending on";
}

}  // namespace
