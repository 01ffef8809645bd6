#include "Display/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Display/Driver/DisplayDriverRecording.h"

namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<DisplayDriver> MakeRecording(Display* display) {
  return std::make_unique<DisplayDriverRecording>(display);
}

TEST(DisplayTest, FramesOpenOnlyOnceAndOnlyWithADevice) {
  Display display(nullptr, &MakeRecording);
  auto* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
  EXPECT_EQ(driver->display(), &display);
  EXPECT_EQ(display.viewRect[2], 2.0f);
  EXPECT_EQ(display.scale, 1.0f);

  EXPECT_FALSE(display.BeginFrame()) << "no device";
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
  EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "BeginScene", "HasDevice", "EndScene", "Present"}));

  driver->beginSceneAnswer = false;
  EXPECT_FALSE(display.BeginFrame());
  EXPECT_FALSE(display.frameOpen);
}

TEST(DisplayTest, ReleasingClosesAnOpenFrameWithoutPresenting) {
  Display display(nullptr, &MakeRecording);
  auto* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
  driver->CreateDevice(nullptr);
  ASSERT_TRUE(display.BeginFrame());
  driver->ClearCalls();
  display.ReleaseDevice();
  EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "EndScene", "ReleaseDevice"}));
  EXPECT_FALSE(display.frameOpen);
}

}  // namespace
