/*
 * Exercises the clipping of polygons against a camera's near and far depths, and the mapping of
 * map cells to camera space. Each clip test fills the input arrays, calls a clip method and reads
 * the returned point count, in some cases with the projected points. Clipped texture coordinates
 * and factors come back in the same input arrays, so these must be filled again before another
 * polygon. Camera() sets the depths before the position, because the position step uses the far
 * depth.
 */
#include "Display/View/ViewClip.h"

#include <gtest/gtest.h>

#include "Display/View/ViewCamera.h"
#include "Display/ViewUnit.h"

namespace {

ViewCamera Camera() {
  ViewCamera camera;
  const float rect[4] = {0.0f, 0.0f, 380.0f, 240.0f};
  ViewCamera::DepthInputs inputs;
  inputs.fogEnd = 5 * 336;
  camera.SetUpViewDepths(rect, inputs);
  camera.SetUpCamera(2 * kUnit + kUnit / 2, 2 * kUnit + kUnit / 2, 0, 0);
  return camera;
}

// The default texture coordinates run (0,0), (1,0), (0,1), (1,1), which is not the order around a
// quad, so a test that checks them sets its own.
void SetQuad(ViewClip& clip, const ViewPoint (&points)[4]) {
  for (int i = 0; i < 4; ++i) {
    clip.input[i] = points[i];
    clip.inputTexCoords[i] = ViewTexCoord{static_cast<float>(i % 2), static_cast<float>(i / 2)};
    clip.inputFactors[i] = static_cast<float>(i);
  }
}

TEST(ViewClipTest, NearPlaneCutsWithTexCoordsAndFactors) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  // Two corners at z 0.2, two at z 2.0.
  SetQuad(clip, {{-1, 0, 0.2f}, {1, 0, 0.2f}, {1, 0, 2.0f}, {-1, 0, 2.0f}});
  // Going from z 0.2 to 2.0, v falls from 1 to 0 and the factor rises from 0 to 1, so a cut point
  // shows its interpolation weight directly.
  clip.inputTexCoords[0] = {0, 1};
  clip.inputTexCoords[1] = {1, 1};
  clip.inputTexCoords[2] = {1, 0};
  clip.inputTexCoords[3] = {0, 0};
  clip.inputFactors[0] = 0.0f;
  clip.inputFactors[1] = 0.0f;
  clip.inputFactors[2] = 1.0f;
  clip.inputFactors[3] = 1.0f;
  ASSERT_EQ(clip.ClipQuadUVLit(camera), 4);
  EXPECT_EQ(clip.workCount, 4);
  // The near depth is 0.4375, so t is 0.2375 / 1.8, about 0.132, and v at the cut is about 0.868.
  const float t = (0.4375f - 0.2f) / 1.8f;
  int nearCorners = 0;
  for (int i = 0; i < 4; ++i) {
    const ViewPoint& p = clip.projected[i];
    // The exact comparison relies on cut points taking the plane's depth itself, not a rounded
    // interpolation.
    if (p.z == camera.nearClipDepth) {
      ++nearCorners;
      EXPECT_NEAR(clip.inputTexCoords[i].v, 1.0f - t, 1e-5f);
      EXPECT_NEAR(clip.inputFactors[i], t, 1e-5f);
    }
    // farPoints holds the camera-space points that were projected, in the same order as projected.
    EXPECT_NEAR(p.x, clip.farPoints[i].x * camera.focalLength / p.z - camera.projOffsetX, 1e-3f);
  }
  EXPECT_EQ(nearCorners, 2);
}

TEST(ViewClipTest, CornerOnThePlaneIsKeptOnce) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  const float n = camera.nearClipDepth;
  // One corner lies exactly on the plane and the rest beyond it, so nothing may be cut off or
  // doubled.
  SetQuad(clip, {{0, 0, n}, {1, 0, 1.0f}, {1, 0, 2.0f}, {0, 0, 1.0f}});
  EXPECT_EQ(clip.ClipQuad(camera), 4);
}

TEST(ViewClipTest, BothPlanesGiveSixPoints) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  // Corner 0 is too near and corner 2 too far. Each plane replaces one corner with two cut points,
  // so the count goes from 4 to 5 to 6.
  SetQuad(clip, {{-1, 0, 0.1f}, {1, 0, 2.0f}, {1, 0, camera.farDepth + 3}, {-1, 0, 2.0f}});
  EXPECT_EQ(clip.ClipPolygonUV(camera, 4), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_GE(clip.projected[i].z, camera.nearClipDepth);
    EXPECT_LE(clip.projected[i].z, camera.farDepth);
  }
}

TEST(ViewClipTest, PolygonBehindTheNearPlaneLeavesProjectionAlone) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  // A marker value: a polygon that is rejected whole must return 0 before any projected point is
  // written.
  clip.projected[0] = {7, 8, 9};
  SetQuad(clip, {{-1, 0, 0.1f}, {1, 0, 0.1f}, {1, 0, 0.3f}, {-1, 0, 0.3f}});
  EXPECT_EQ(clip.ClipQuad(camera), 0);
  EXPECT_EQ(clip.projected[0].x, 7.0f);
  // The far depth is just under 6 for this camera, so a quad from 9 to 10 is rejected by the far
  // plane instead.
  SetQuad(clip, {{-1, 0, 9.0f}, {1, 0, 9.0f}, {1, 0, 10.0f}, {-1, 0, 10.0f}});
  EXPECT_EQ(clip.ClipQuad(camera), 0);
}

TEST(ViewClipTest, ProjectionOfTheRightEdgeAndHorizon) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  const float z = camera.focalDistance;
  const float x = camera.widthRatio / 2;
  // At the focal distance the view is widthRatio wide, so half of that to the right is column 380,
  // and height 0 falls on the horizon row, 120 - 70 = 50.
  SetQuad(clip, {{x, 0, z}, {x, 1, z + 1}, {0, 1, z + 1}, {0, 0, z}});
  ASSERT_EQ(clip.ClipQuad(camera), 4);
  EXPECT_NEAR(clip.projected[0].x, 380.0f, 1e-3f);
  EXPECT_NEAR(clip.projected[0].y, 120.0f - 70.0f, 1e-3f);
}

TEST(ViewClipTest, CellTransformsForEveryFacing) {
  ViewCamera camera = Camera();
  // Facing south, the cell one row ahead of the eye's cell: depth 1 - fy.
  camera.SetUpCamera(2 * kUnit + kUnit / 2, 2 * kUnit + kUnit / 2, 180 * kUnit, 0);
  float corner[2];
  ViewClip::CellToCamera(camera, 0, 1, corner);
  // The cast drops the whole cells. The eye stands about 0.4794 behind 2.5, near 2.02, so fy is
  // about 0.02 and the expected depth about 0.98.
  const float fy = camera.cameraPos[1] - static_cast<float>(static_cast<int32_t>(camera.cameraPos[1]));
  EXPECT_FLOAT_EQ(corner[1], 1.0f - fy);

  // The quarter-turn cases and the free case agree on a point at an exact quarter turn.
  const int32_t facings[] = {0, 90 * kUnit, 180 * kUnit, 270 * kUnit};
  for (int32_t facing : facings) {
    camera.SetUpCamera(3 * kUnit + kUnit / 4, 4 * kUnit + kUnit / 3, facing, 0);
    ViewCamera free = camera;
    // The direction values stay as they were, so the general rotation runs with the same camera as
    // the quarter-turn case.
    free.facingCase = 4;
    for (int32_t dx = -2; dx <= 2; ++dx) {
      for (int32_t dy = -2; dy <= 2; ++dy) {
        const ViewPoint local{0.25f, 0.0f, 0.75f};
        ViewPoint exact{};
        ViewPoint rotated{};
        ViewClip::CellPointToCamera(camera, dx, dy, local, exact);
        ViewClip::CellPointToCamera(free, dx, dy, local, rotated);
        EXPECT_NEAR(exact.x, rotated.x, 1e-5f) << facing << " " << dx << " " << dy;
        EXPECT_NEAR(exact.z, rotated.z, 1e-5f) << facing << " " << dx << " " << dy;
      }
    }
  }
}

TEST(ViewClipTest, OversizedInputStaysInsideTheSets) {
  const ViewCamera camera = Camera();
  ViewClip clip;
  for (int i = 0; i < ViewClip::kCapacity; ++i) {
    // Neighbouring points lie on opposite sides of the whole depth range, so the edges between
    // them cross both planes and the point count grows as fast as it can.
    const float z = (i % 2 == 0) ? 0.1f : camera.farDepth + 1.0f;
    clip.input[i] = {static_cast<float>(i), 0.0f, z};
  }
  // The requested 50 is held down to kCapacity, as workCount shows, and the result after the cuts
  // stays within it too.
  const int32_t count = clip.ClipPolygonUV(camera, 50);
  EXPECT_LE(count, ViewClip::kCapacity);
  EXPECT_EQ(clip.workCount, ViewClip::kCapacity);
}

}  // namespace
