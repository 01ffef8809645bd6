#include "Display/View/ViewCamera.h"
#include "Display/ViewUnit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ViewCamera Dungeon(float width = 380.0f, float height = 240.0f) {
  ViewCamera camera;
  const float rect[4] = {0.0f, 0.0f, width, height};
  ViewCamera::DepthInputs inputs;
  inputs.fogEnd = 5 * 336;
  camera.SetUpViewDepths(rect, inputs);
  return camera;
}

TEST(ViewCameraTest, ConstantsAndDepths) {
  ViewCamera camera = Dungeon();
  EXPECT_NEAR(camera.focalDistance, 0.9794f, 1e-4f);
  EXPECT_NEAR(camera.cameraSetback, 0.4794f, 1e-4f);
  EXPECT_FLOAT_EQ(camera.levelHeights[2], -170.0f / 336.0f);
  EXPECT_FLOAT_EQ(camera.levelHeights[4], 310.0f / 336.0f);
  // Below ground the far depth is the fog end.
  EXPECT_FLOAT_EQ(camera.fogStartDepth, 0.0f);
  EXPECT_FLOAT_EQ(camera.farDepth, camera.fogEndDepth);
  EXPECT_NEAR(camera.fogEndDepth, 5.0f + camera.focalDistance - 1.0f / 1024.0f, 1e-5f);
  // A point at the focal distance and half the width ratio to the right lands on the right edge.
  EXPECT_NEAR(camera.focalLength * (camera.widthRatio / 2) / camera.focalDistance - camera.projOffsetX,
              380.0f, 1e-3f);
  // The horizon is 70 view units above the middle.
  EXPECT_NEAR(-camera.projOffsetY, 120.0f - 70.0f, 1e-4f);
}

TEST(ViewCameraTest, OutdoorFogGrowsByRadiusAndHour) {
  struct Case {
    uint32_t minutes;
    int32_t radius;
    const char* sky;
    float growth;
  };
  const uint32_t night = 2 * 60;
  const uint32_t day = 12 * 60;
  const Case cases[] = {
      {night, 14, "base_s0101", 3.0f}, {night, 7, "base_s0101", 0.0f}, {day, 8, "base_s0101", 0.0f},
      {day, 14, "base_s0101", 6.0f},   {21 * 60 + 59, 14, "", 6.0f},   {22 * 60, 14, "", 3.0f},
  };
  for (const Case& c : cases) {
    ViewCamera camera;
    const float rect[4] = {0.0f, 0.0f, 380.0f, 240.0f};
    ViewCamera::DepthInputs inputs;
    inputs.outdoor = true;
    inputs.fogStart = 336;
    inputs.fogEnd = 4 * 336;
    inputs.gameMinutes = c.minutes;
    inputs.viewRadius = c.radius;
    inputs.skyName = c.sky;
    camera.SetUpViewDepths(rect, inputs);
    EXPECT_NEAR(camera.fogEndDepth, 4.0f + camera.focalDistance - 1.0f / 1024.0f + c.growth, 1e-4f)
        << c.minutes << " " << c.radius;
    EXPECT_FLOAT_EQ(camera.farDepth, static_cast<float>(c.radius) + 1.0f - 1.0f / 1024.0f);
    const bool isDay = ViewCamera::IsDay(c.minutes);
    EXPECT_FLOAT_EQ(camera.fogStartDepth, isDay ? 1.0f + camera.focalDistance : 0.0f);
  }
  // The short-haze skies cap the fog end.
  ViewCamera camera;
  const float rect[4] = {0.0f, 0.0f, 380.0f, 240.0f};
  ViewCamera::DepthInputs inputs;
  inputs.outdoor = true;
  inputs.fogEnd = 10 * 336;
  inputs.gameMinutes = 12 * 60;
  inputs.viewRadius = 14;
  inputs.skyName = "base_s0502";
  camera.SetUpViewDepths(rect, inputs);
  EXPECT_FLOAT_EQ(camera.fogEndDepth, camera.focalDistance + 6.0f - 1.0f / 1024.0f);
}

TEST(ViewCameraTest, ViewRectRoundsToPixelEdgesAndKeepsTwoPixels) {
  float out[4];
  ViewCamera::MapViewRect(10, 20, 100, 50, 1.5f, 0.25f, 0.0f, out);
  EXPECT_FLOAT_EQ(out[0], 15.0f);  // ceil(15.25 - 0.5)
  EXPECT_FLOAT_EQ(out[1], 30.0f);
  EXPECT_FLOAT_EQ(out[2], 150.0f);  // ceil(165.25 - 0.5) - 15
  EXPECT_FLOAT_EQ(out[3], 75.0f);
  ViewCamera::MapViewRect(0, 0, 1, 0, 0.5f, 0.0f, 0.0f, out);
  EXPECT_FLOAT_EQ(out[2], 2.0f);
  EXPECT_FLOAT_EQ(out[3], 2.0f);
}

TEST(ViewCameraTest, CameraValuesForEveryFacing) {
  struct Case {
    int32_t facing;
    int32_t facingCase;
    float dirR;
    float dirQ;
    float subCell;  // position (3.25, 5.75)
  };
  const Case cases[] = {
      {0, 0, 1.0f, 0.0f, 0.25f},
      {90 * kUnit, 1, 0.0f, -1.0f, -0.25f},
      {180 * kUnit, 2, -1.0f, 0.0f, -0.25f},
      {270 * kUnit, 3, 0.0f, 1.0f, 0.25f},
  };
  for (const Case& c : cases) {
    ViewCamera camera = Dungeon();
    camera.SetUpCamera(3 * kUnit + kUnit / 4, 5 * kUnit + 3 * kUnit / 4, c.facing, 0);
    EXPECT_EQ(camera.facingCase, c.facingCase);
    EXPECT_FLOAT_EQ(camera.dirR, c.dirR);
    EXPECT_FLOAT_EQ(camera.dirQ, c.dirQ);
    EXPECT_FLOAT_EQ(camera.subCellOffset, c.subCell);
    // The eye stands behind the player; the far point lies straight ahead.
    const float forwardX = camera.dirQ;
    const float forwardY = -camera.dirR;
    EXPECT_NEAR(camera.cameraPos[0], 3.25f - camera.cameraSetback * forwardX, 1e-5f);
    EXPECT_NEAR(camera.cameraPos[1], 5.75f - camera.cameraSetback * forwardY, 1e-5f);
    EXPECT_EQ(camera.cameraCell[0], static_cast<int32_t>(camera.cameraPos[0]));
    EXPECT_EQ(camera.cameraCell[1], static_cast<int32_t>(camera.cameraPos[1]));
    const float t = std::tan(31.0f * 3.1415927f / 180.0f) * camera.farDepth;
    const float midX = (camera.traversalLeft[0] + camera.traversalRight[0]) / 2;
    const float midY = (camera.traversalLeft[1] + camera.traversalRight[1]) / 2;
    EXPECT_NEAR(midX, camera.cameraPos[0] + camera.farDepth * forwardX, 1e-4f);
    EXPECT_NEAR(midY, camera.cameraPos[1] + camera.farDepth * forwardY, 1e-4f);
    // Left is to the left of the facing: the right vector is (dirR, dirQ).
    EXPECT_NEAR(camera.traversalRight[0] - midX, camera.dirR * t, 1e-4f);
    EXPECT_NEAR(camera.traversalRight[1] - midY, camera.dirQ * t, 1e-4f);
  }
}

TEST(ViewCameraTest, TurningUsesTheFreeCase) {
  ViewCamera camera = Dungeon();
  camera.SetUpCamera(kUnit / 2, kUnit / 2, 90 * kUnit + 1, 0);
  EXPECT_EQ(camera.facingCase, 4);
  const float a = static_cast<float>(180 * kUnit + 1) / 65536.0f * 3.1415927f * 0.0055555557f;
  EXPECT_FLOAT_EQ(camera.dirR, std::sin(a));
  EXPECT_FLOAT_EQ(camera.dirQ, std::cos(a));
  EXPECT_FLOAT_EQ(camera.subCellOffset, 0.0f);
  // Mid-turn between north and west: forward points north-west.
  camera.SetUpCamera(kUnit / 2, kUnit / 2, 45 * kUnit, 0);
  EXPECT_EQ(camera.facingCase, 4);
  EXPECT_NEAR(camera.dirQ, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(camera.dirR, std::sqrt(0.5f), 1e-6f);
  // A negative facing keeps the remainder's sign and still gives a unit direction.
  camera.SetUpCamera(kUnit / 2, kUnit / 2, -10 * kUnit, 0);
  EXPECT_NEAR(camera.dirR * camera.dirR + camera.dirQ * camera.dirQ, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.dirR, std::cos(10.0f * 3.1415927f / 180.0f), 1e-5f);
}

TEST(ViewCameraTest, SkyScrollWraps) {
  ViewCamera camera = Dungeon(380.0f, 240.0f);
  // Facing the sky angle + 90 degrees: no wrap, the first half of the picture.
  camera.SetUpSkyScroll(0, 90 * kUnit);
  EXPECT_NEAR(camera.skyU0, 0.0f, 1e-5f);
  EXPECT_NEAR(camera.skyU1, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(camera.skyU2, 0.0f);
  EXPECT_FLOAT_EQ(camera.skySplitX, camera.viewPixelWidth);
  // s = 1.5 W: the picture wraps at half the view.
  camera.SetUpSkyScroll(0, 240 * kUnit);
  EXPECT_NEAR(camera.skyU0, 0.75f, 1e-6f);
  EXPECT_FLOAT_EQ(camera.skyU1, 1.0f);
  EXPECT_NEAR(camera.skyU2, 0.25f, 1e-5f);
  EXPECT_NEAR(camera.skySplitX, camera.viewPixelWidth / 2, 1e-3f);
  // s = -0.5 W becomes 1.5 W.
  camera.SetUpSkyScroll(0, 360 * kUnit);
  EXPECT_NEAR(camera.skyU0, 0.75f, 1e-6f);
  // Angles far outside one turn still land inside the picture.
  camera.SetUpSkyScroll(-3600 * kUnit, 3600 * kUnit);
  EXPECT_GE(camera.skyU0, 0.0f);
  EXPECT_LT(camera.skyU0, 1.0f);
}

TEST(ViewCameraTest, SkyRows) {
  ViewCamera camera = Dungeon(760.0f, 800.0f);
  const float k = camera.focalLength / camera.farDepth;
  EXPECT_FLOAT_EQ(camera.floorFarRow, -(camera.levelHeights[2] * k) - camera.projOffsetY);
  EXPECT_FLOAT_EQ(camera.skyBandTopPixels, 20.0f);
  EXPECT_FLOAT_EQ(camera.skyBandBottomPixels, 220.0f);
  EXPECT_FLOAT_EQ(camera.skyBottomRow, camera.floorFarRow - 20.0f);
  EXPECT_FLOAT_EQ(camera.skyV1, 100.0f / 110.0f);
  // The horizon lies more than 110 view units below the top: the sky shows from the picture's top.
  EXPECT_GT(camera.floorFarRow, camera.skyBandBottomPixels);
  EXPECT_NEAR(camera.skyV0, 0.0f, 1e-6f);
  // A wide, low view shows a lower part of the picture.
  ViewCamera low = Dungeon(760.0f, 300.0f);
  const float rows = low.floorFarRow - low.skyBandTopPixels;
  EXPECT_NEAR(low.skyV0, low.skyV1 - 380.0f * rows / 760.0f / 110.0f, 1e-6f);
  EXPECT_GT(low.skyV0, 0.0f);
  EXPECT_LE(camera.farFillBottom, camera.viewPixelHeight);
  EXPECT_GE(camera.farFillTop, 0.0f);
}

}  // namespace
