/*
 * Checks when a Display opens, closes and presents frames, how it fits the logical screen into a
 * window, and how it copies the view into a thumbnail. A recording driver stands in for the
 * device, and the tests compare the order of its calls as well as the display's fields. The
 * capture tests paint the driver's buffer with values that encode row and column, so a thumbnail
 * pixel shows where it came from. A device must exist before a frame can open, and must be
 * released before a window is attached again.
 */
#include "Display/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"

namespace {

using Strings = std::vector<std::string>;

class DisplayFixture : public ::testing::Test {
 protected:
  Display display{nullptr, &DisplayDriverRecording::Make};
  // Borrowed from display, which owns it, so display must be declared first. No device exists yet;
  // a test that needs one creates it.
  DisplayDriverRecording* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
};

TEST_F(DisplayFixture, FramesOpenOnlyOnceAndOnlyWithADevice) {
  EXPECT_EQ(driver->display(), &display);
  EXPECT_EQ(display.viewRect[2], 2.0f);
  EXPECT_EQ(display.scale, 1.0f);

  EXPECT_FALSE(display.BeginFrame()) << "no device";
  // With no device and no open frame, both calls must leave the driver's scene and device alone.
  display.EndFrame();
  display.ReleaseDevice();
  EXPECT_EQ(driver->CountCalls("Present"), 0);
  EXPECT_EQ(driver->CountCalls("ReleaseDevice"), 0);

  driver->CreateDevice(nullptr);
  driver->ClearCalls();
  EXPECT_TRUE(display.BeginFrame());
  EXPECT_FALSE(display.BeginFrame()) << "a frame is open";
  display.EndFrame();
  display.EndFrame();
  // Two begins and two ends make one scene: the second BeginFrame opens nothing, and the second
  // EndFrame neither ends a scene nor presents.
  EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "BeginScene", "HasDevice", "EndScene", "Present"}));

  driver->beginSceneAnswer = false;
  EXPECT_FALSE(display.BeginFrame());
  EXPECT_FALSE(display.frameOpen);
}

TEST_F(DisplayFixture, ReleasingClosesAnOpenFrameWithoutPresenting) {
  driver->CreateDevice(nullptr);
  ASSERT_TRUE(display.BeginFrame());
  driver->ClearCalls();
  display.ReleaseDevice();
  // The scene has to end before the device goes, and the unfinished frame is not shown.
  EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "EndScene", "ReleaseDevice"}));
  EXPECT_FALSE(display.frameOpen);
}

// The scale is the smaller of the two size ratios, and the leftover is split evenly between both
// sides. For 1024 x 768 and 1920 x 1080 it is 1024 / 1920 = 0.53333; the height becomes 576,
// leaving (768 - 576) / 2 = 96 above and below.
TEST_F(DisplayFixture, AttachingLetterboxesTheLogicalScreen) {
  const struct {
    int32_t clientWidth, clientHeight, logicalWidth, logicalHeight;
    float scale, offsetX, offsetY;
  } cases[] = {
      {1920, 1080, 1728, 1080, 1.0f, 96.0f, 0.0f},       // wider window: bars left and right
      {1024, 768, 1920, 1080, 0.53333f, 0.0f, 96.0f},    // taller window: bars above and below
      {1920, 1080, 1920, 1080, 1.0f, 0.0f, 0.0f},        // exact fit
      {3840, 2160, 1920, 1080, 2.0f, 0.0f, 0.0f},        // same shape, scaled up
      {1280, 1024, 1080, 1920, 0.53333f, 352.0f, 0.0f},  // portrait layout in a landscape window
      {800, 600, 1728, 1080, 0.46296f, 0.0f, 50.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clientWidth) + "x" + std::to_string(c.clientHeight));
    // AttachWindow asks the driver for the client size, so it must be set beforehand.
    driver->clientSize = {c.clientWidth, c.clientHeight};
    driver->ClearCalls();
    display.AttachWindow(nullptr, c.logicalWidth, c.logicalHeight);
    EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "CreateDevice", "GetClientSize", "ResetViewport"}));
    EXPECT_NEAR(display.scale, c.scale, 1e-4);
    EXPECT_NEAR(display.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(display.offsetY, c.offsetY, 1e-3);
    EXPECT_EQ(display.clientWidth, c.clientWidth);
    EXPECT_EQ(display.logicalHeight, c.logicalHeight);
    // Attaching while a device exists is fatal, so each case has to release it before the next.
    display.ReleaseDevice();
  }
}

TEST_F(DisplayFixture, AttachingTwiceWithoutAReleaseIsFatal) {
  display.AttachWindow(nullptr, 1920, 1080);
  // Without a game the layout is none of the special ones.
  EXPECT_EQ(display.view.camera.nearClipDepth, 0.4375f);
  EXPECT_EQ(display.view.camera.spriteNearDepth, 0.625f);
  EXPECT_FATAL_AT(display.AttachWindow(nullptr, 1920, 1080), "Display/Display", 72);
  display.ReleaseDevice();
  // After the release, attaching works again without a fatal error.
  display.AttachWindow(nullptr, 1920, 1080);
}

// ---- View capture ----

class CaptureTest : public DisplayFixture {
 protected:
  // The painted pixel in row 18, column 52 has this same value (0x12 and 0x34), so tests that tell
  // fill from picture should sample other rows, as these do.
  static constexpr uint16_t kFill = 0x1234;

  void SetUp() override {
    driver->CreateDevice(nullptr);
    // Starts from a value that is neither fill nor paint: its high byte, 222, is beyond the last
    // row. A pixel that CaptureView misses therefore stands out.
    thumbnail.assign(Display::kThumbnailWidth * Display::kThumbnailHeight, 0xDEAD);
  }

  void View(float x, float y, float w, float h) {
    display.viewRect[0] = x;
    display.viewRect[1] = y;
    display.viewRect[2] = w;
    display.viewRect[3] = h;
  }

  // Makes the surfaces for the current view and paints each captured pixel with its row and column.
  void Paint() {
    int32_t w = 0;
    int32_t h = 0;
    Display::CaptureSize(static_cast<int32_t>(display.viewRect[2]), static_cast<int32_t>(display.viewRect[3]),
                         &w, &h);
    // The size must be the one CaptureView works out for this view. Otherwise it would remake the
    // surfaces and the painted pixels would be lost.
    driver->CreateCaptureSurfaces(w, h, 3);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) driver->captureBuffer()[y * w + x] = static_cast<uint16_t>(y << 8 | x);
    }
    driver->ClearCalls();
  }

  uint16_t At(int32_t x, int32_t y) const { return thumbnail[y * Display::kThumbnailWidth + x]; }

  std::vector<uint16_t> thumbnail;
};

// The view is fitted into 256 x 144 with its shape kept and fractions dropped. 1024 x 768 is
// limited by height: 144 * 1024 / 768 = 192. 4000 x 2 is limited by width: 256 * 2 / 4000 is below
// one, so the height is 0.
TEST_F(CaptureTest, PictureSizeFollowsTheViewShape) {
  const struct {
    int32_t vw, vh, w, h;
  } cases[] = {{1280, 720, 256, 144}, {1024, 768, 192, 144}, {1600, 600, 256, 96}, {380, 240, 228, 144},
               {2, 2, 144, 144},      {720, 1280, 81, 144},  {4000, 2, 256, 0}};
  for (const auto& c : cases) {
    int32_t w = -1;
    int32_t h = -1;
    Display::CaptureSize(c.vw, c.vh, &w, &h);
    EXPECT_EQ(w, c.w) << c.vw << "x" << c.vh;
    EXPECT_EQ(h, c.h) << c.vw << "x" << c.vh;
  }
}

TEST_F(CaptureTest, ATallViewIsCentredBetweenFilledColumns) {
  View(10, 20, 1024, 768);
  Paint();
  display.CaptureView(thumbnail.data(), kFill);
  EXPECT_EQ(driver->CallNames(),
            (Strings{"HasCaptureSurfaces", "GetCaptureSize", "LockCapture", "UnlockCapture"}))
      << "surfaces of the right size are kept";
  // The driver is given the view's own rectangle; the reduction to 192 x 144 comes from the size
  // of the surfaces.
  EXPECT_EQ(driver->LastCall("LockCapture")->numbers, (std::vector<double>{10, 20, 1024, 768}));
  // The 192 columns leave 256 - 192 = 64 free, 32 on each side, so the picture covers columns 32
  // to 223. The checks sit on both sides of each border.
  for (int32_t y : {0, 77, 143}) {
    EXPECT_EQ(At(0, y), kFill);
    EXPECT_EQ(At(31, y), kFill);
    EXPECT_EQ(At(32, y), y << 8 | 0);
    EXPECT_EQ(At(223, y), y << 8 | 191);
    EXPECT_EQ(At(224, y), kFill);
    EXPECT_EQ(At(255, y), kFill);
  }
}

TEST_F(CaptureTest, AWideViewIsCentredBetweenFilledRows) {
  View(0, 0, 1600, 600);
  Paint();
  display.CaptureView(thumbnail.data(), kFill);
  // The picture is 96 rows high, which leaves (144 - 96) / 2 = 24 filled rows above and below and
  // puts it in rows 24 to 119.
  for (int32_t x : {0, 100, 255}) {
    EXPECT_EQ(At(x, 0), kFill);
    EXPECT_EQ(At(x, 23), kFill);
    EXPECT_EQ(At(x, 24), 0 << 8 | (x & 0xFF));
    EXPECT_EQ(At(x, 119), 95 << 8 | (x & 0xFF));
    EXPECT_EQ(At(x, 120), kFill);
    EXPECT_EQ(At(x, 143), kFill);
  }
}

TEST_F(CaptureTest, SurfacesAreRemadeOnlyWhenTheSizeChanges) {
  View(0, 0, 1280, 720);
  display.CaptureView(thumbnail.data(), kFill);
  EXPECT_EQ(driver->LastCall("CreateCaptureSurfaces")->numbers, (std::vector<double>{256, 144, 3}));
  EXPECT_EQ(At(0, 0), 0) << "a 16:9 view fills the whole thumbnail";
  driver->ClearCalls();
  display.CaptureView(thumbnail.data(), kFill);
  EXPECT_EQ(driver->CountCalls("CreateCaptureSurfaces"), 0);
  View(0, 0, 1024, 768);
  display.CaptureView(thumbnail.data(), kFill);
  // The old surfaces are released once, when the new view needs 192 x 144 in place of 256 x 144.
  EXPECT_EQ(driver->CountCalls("ReleaseCaptureSurfaces"), 1);
  EXPECT_EQ(driver->LastCall("CreateCaptureSurfaces")->numbers, (std::vector<double>{192, 144, 3}));
}

TEST_F(CaptureTest, WithoutASurfaceTheThumbnailIsPlainFill) {
  View(0, 0, 1280, 720);
  driver->ReleaseDevice();  // the recording driver hands out no pixels without a device
  display.CaptureView(thumbnail.data(), kFill);
  // A lock that yields no pixels must not be followed by an unlock.
  EXPECT_EQ(driver->CountCalls("UnlockCapture"), 0);
  for (uint16_t pixel : thumbnail) ASSERT_EQ(pixel, kFill);

  // A view too flat for a single row makes no surface at all.
  driver->CreateDevice(nullptr);
  driver->ClearCalls();
  View(0, 0, 4000, 2);
  // The first half left the thumbnail full of kFill, so it is reset; otherwise the last check
  // would pass even if nothing were written.
  thumbnail.assign(thumbnail.size(), 0);
  display.CaptureView(thumbnail.data(), kFill);
  EXPECT_EQ(driver->CountCalls("CreateCaptureSurfaces"), 0);
  for (uint16_t pixel : thumbnail) ASSERT_EQ(pixel, kFill);
}

}  // namespace
