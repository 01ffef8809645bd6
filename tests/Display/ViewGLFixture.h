#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "common/OffscreenDisplay.h"
#include "common/RgbaImage.h"

namespace OrvaneTest {

// The first-person view drawn for real: an offscreen window of 380 x 240 with a Display and its
// OpenGL driver; the test gives the Display its view.
class ViewGLFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 380;
  static constexpr int32_t kHeight = 240;

  void SetUp() override {
    screen_.emplace("view", kWidth, kHeight);
    display().view.camera.SetViewWidth(0);
  }

  void TearDown() override { screen_.reset(); }

  Display& display() { return screen_->display(); }

  // One frame of the view over a black ground.
  OrvaneTools::RgbaImage Render() {
    DisplayDriverGL& driver = screen_->driver();
    EXPECT_TRUE(driver.BeginScene());
    driver.FillRect(0xFF000000u, 0, 0, kWidth, kHeight);
    display().RenderDungeonView();
    return OrvaneTools::EndFrame(driver);
  }

 private:
  std::optional<OrvaneTools::OffscreenDisplay> screen_;
};

}  // namespace OrvaneTest
