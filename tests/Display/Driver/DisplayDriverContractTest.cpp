// One table of contract cases, run against the platform driver on an offscreen window and against the
// recording driver the logic tests use, so that the stand-in cannot drift from the real one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"

namespace {

// One row of the table. The name goes into the failure trace, and check gets a driver that already
// has a device and that no other case has touched.
struct ContractCase {
  const char* name;
  std::function<void(DisplayDriver&)> check;
};

const ContractCase kCases[] = {
    {"a vertex reservation holds 1 to 2048 vertices",
     [](DisplayDriver& driver) {
       // Both ends of the range are refused, 0 and one past the maximum, while the maximum itself
       // must succeed below.
       EXPECT_FATAL_AT(driver.ReserveVertices(0), "Display/Driver/DisplayDriverGL", 763);
       EXPECT_FATAL_AT(driver.ReserveVertices(DisplayDriver::kMaxVertices + 1),
                       "Display/Driver/DisplayDriverGL", 763);
       ScreenVertex* first = driver.ReserveVertices(DisplayDriver::kMaxVertices);
       // ASSERT_NE returns from this lambda alone, so the loop in the test still releases the
       // driver and goes on to the next case.
       ASSERT_NE(first, nullptr);
       EXPECT_EQ(driver.ReserveVertices(3), first) << "the same array every time";
     }},
    {"capture surfaces exist in format 3 only until released",
     [](DisplayDriver& driver) {
       // The refused format must leave nothing behind, which the next line checks before a valid
       // creation.
       EXPECT_FATAL_AT(driver.CreateCaptureSurfaces(16, 8, 2), "Display/Driver/DisplayDriverGL", 324);
       EXPECT_FALSE(driver.HasCaptureSurfaces());
       driver.CreateCaptureSurfaces(16, 8, 3);
       EXPECT_TRUE(driver.HasCaptureSurfaces());
       int32_t width = 0;
       int32_t height = 0;
       driver.GetCaptureSize(&width, &height);
       EXPECT_EQ(width, 16);
       EXPECT_EQ(height, 8);
       driver.ReleaseCaptureSurfaces();
       EXPECT_FALSE(driver.HasCaptureSurfaces());
     }},
    {"a bitmap texture is cached by its pixels and palette",
     [](DisplayDriver& driver) {
       static const uint8_t pixels[4] = {0, 1, 2, 3};
       static const uint16_t palette[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
       // Same pixels, different palette: the texture for c must not be the one cached for a.
       static const uint16_t otherPalette[4] = {0, 0, 0, 0};
       TextureHandle a = nullptr;
       TextureHandle b = nullptr;
       TextureHandle c = nullptr;
       driver.GetBitmapTexture(&a, pixels, palette, 0, 2, 2, false);
       driver.GetBitmapTexture(&b, pixels, palette, 0, 2, 2, false);
       driver.GetBitmapTexture(&c, pixels, otherPalette, 0, 2, 2, false);
       EXPECT_NE(a, nullptr);
       EXPECT_EQ(a, b);
       EXPECT_NE(a, c);
     }},
    {"the device goes with its release",
     [](DisplayDriver& driver) {
       EXPECT_TRUE(driver.HasDevice());
       driver.ReleaseDevice();
       EXPECT_FALSE(driver.HasDevice());
       driver.ReleaseDevice();  // twice is harmless
       EXPECT_FALSE(driver.HasDevice());
     }},
};

class DisplayDriverContractTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The GL driver keeps its concrete type until CreateDeviceOnWindow has run, and only then moves
  // into the base pointer. The recording driver needs no window.
  void Make() {
    if (GetParam() == "gl") {
      window_ = std::make_unique<Platform::Window>("test", 64, 48, Platform::Window::kWindowed);
      auto gl = std::make_unique<DisplayDriverGL>(nullptr);
      gl->CreateDeviceOnWindow(window_.get(), false);
      driver_ = std::move(gl);
    } else {
      driver_ = std::make_unique<DisplayDriverRecording>();
      driver_->CreateDevice(nullptr);
    }
  }
  void Release() {
    // The driver goes first because it was given a raw pointer to the window.
    driver_.reset();
    window_.reset();
  }

  // Declared before driver_, so implicit destruction also drops the driver first.
  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<DisplayDriver> driver_;
};

TEST_P(DisplayDriverContractTest, KeepsEveryContractCase) {
  for (const ContractCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new driver for each case, so one that released its device cannot affect the next.
    Make();
    c.check(*driver_);
    Release();
  }
}

// The parameter doubles as the test name suffix, so it must stay alphanumeric.
INSTANTIATE_TEST_SUITE_P(Drivers, DisplayDriverContractTest, ::testing::Values("gl", "recording"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
