/*
 * Checks how clipped polygons enter the draw list and how the background quads are built from the
 * camera. A polygon takes three steps in order: the clip supplies projected points, AppendPolygon
 * makes a slot, and a commit fills that slot with its points, shades and sort key. Positions,
 * texture coordinates and shades go to shared stores, and each polygon records where its own part
 * begins, so the order of commits decides the offsets.
 */
#include "Display/View/ViewDrawList.h"

#include <gtest/gtest.h>

#include "Display/View/ViewCamera.h"
#include "Display/View/ViewClip.h"
#include "Display/View/ViewSky.h"
#include "support/FatalHook.h"

namespace {

// A camera, a clip and a list ready for one test. The fog starts at depth 0 and ends near 4.978,
// which is also the far depth, so shades fall linearly with depth from the eye.
struct Fixture {
  ViewCamera camera;
  ViewClip clip;
  ViewDrawList list;

  Fixture() {
    const float rect[4] = {0.0f, 0.0f, 380.0f, 240.0f};
    ViewCamera::DepthInputs inputs;
    inputs.fogEnd = 4 * 336;
    camera.SetUpViewDepths(rect, inputs);
    camera.SetUpCamera(65536 / 2, 65536 / 2, 0, 0);
  }

  // A wall quad from depth `nearZ` to `farZ`, clipped and projected.
  int32_t Quad(float nearZ, float farZ) {
    // The left edge lies at nearZ and the right edge at farZ, so a nearZ under the near depth
    // moves the left edge forward and still leaves four points.
    clip.input[0] = {-0.5f, 0.5f, nearZ};
    clip.input[1] = {0.5f, 0.5f, farZ};
    clip.input[2] = {0.5f, -0.5f, farZ};
    clip.input[3] = {-0.5f, -0.5f, nearZ};
    // Equal factors remain 0.5 through a cut, so the lit shades can be predicted.
    for (int i = 0; i < 4; ++i) clip.inputFactors[i] = 0.5f;
    return clip.ClipPolygonUV(camera, 4);
  }
};

TEST(ViewDrawListTest, CommitFillsStoresShadesAndDepths) {
  Fixture f;
  ASSERT_EQ(f.Quad(0.2f, 2.0f), 4);
  f.list.AppendPolygon();
  f.list.CommitPolygon(f.clip, f.camera, 4, 7, 128, 3, 42);
  const ViewPolygon& p = f.list.polygons[0];
  const ViewSortKey& k = f.list.sortKeys[0];
  EXPECT_EQ(p.drawMode, 7);
  EXPECT_EQ(p.pointCount, 4);
  EXPECT_EQ(p.firstPosition, 0);
  ASSERT_EQ(f.list.positionStore.size(), 4u);
  ASSERT_EQ(f.list.shadeStore.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const float z = f.list.positionStore[i].z;
    // Light 128 of 256 is the 0.5 here: a point at z = 2.0 gets (4.978 - 2.0) * 0.5 / 4.978, about
    // 0.30.
    EXPECT_FLOAT_EQ(f.list.shadeStore[i], (f.camera.fogEndDepth - z) * 0.5f / f.camera.fogEndDepth);
  }
  // Sort depths of the unclipped polygon.
  EXPECT_FLOAT_EQ(k.nearDepth, 0.2f);
  EXPECT_FLOAT_EQ(k.farDepth, 2.0f);
  EXPECT_EQ(k.sortClass, 3);
  EXPECT_EQ(k.tie, 42);
  EXPECT_EQ(k.polygon, 0);

  // The second polygon starts after the first in every store; lit shades take the factors.
  ASSERT_EQ(f.Quad(1.0f, 1.5f), 4);
  f.list.AppendPolygon();
  f.list.CommitLitPolygon(f.clip, f.camera, 4, 256, 7);
  const ViewPolygon& q = f.list.polygons[1];
  // The lit commit takes no sort class from the caller; the polygon comes out with draw mode 8 and
  // class 1.
  EXPECT_EQ(q.drawMode, 8);
  EXPECT_EQ(f.list.sortKeys[1].sortClass, 1);
  EXPECT_EQ(q.firstPosition, 4);
  EXPECT_EQ(q.firstShade, 4);
  // The light is now the full 256, so the 0.5 comes from the clip's factors alone, giving about
  // 0.40 at z = 1.0.
  EXPECT_FLOAT_EQ(f.list.shadeStore[4], (f.camera.fogEndDepth - 1.0f) * 0.5f / f.camera.fogEndDepth);
}

TEST(ViewDrawListTest, ScreenPlacedPolygonsTakeDepthsFromTheirPoints) {
  Fixture f;
  // These points never went through the clip and the count is negative, so there are no unclipped
  // depths to sort by. The range comes from the projected z values: 1.5 for the first and 1.5 +
  // 0.75 = 2.25 for the last.
  f.clip.workCount = -1;
  for (int i = 0; i < 4; ++i) f.clip.projected[i] = {float(i), float(i), 1.5f + 0.25f * i};
  f.list.AppendPolygon();
  f.list.CommitPolygon(f.clip, f.camera, 4, 11, 256, 3, 0);
  EXPECT_FLOAT_EQ(f.list.sortKeys[0].nearDepth, 1.5f);
  EXPECT_FLOAT_EQ(f.list.sortKeys[0].farDepth, 2.25f);
  // Nearer than the fog start at full light: above 1, drawn in full texture colour.
  EXPECT_GT(f.list.shadeStore[0], 0.0f);
}

TEST(ViewDrawListTest, ClassesOutsideTheOrderAreRefused) {
  Fixture f;
  ASSERT_EQ(f.Quad(1.0f, 2.0f), 4);
  f.list.AppendPolygon();
  EXPECT_FATAL_AT(f.list.CommitPolygon(f.clip, f.camera, 4, 1, 256, 7, 0), "Display/ViewDrawList", 52);
  EXPECT_FATAL_AT(f.list.CommitPolygon(f.clip, f.camera, 4, 1, 256, -1, 0), "Display/ViewDrawList", 52);
  // Too many points is refused at a different place from a bad class, hence 53 and not 52.
  EXPECT_FATAL_AT(f.list.CommitPolygon(f.clip, f.camera, 11, 1, 256, 2, 0), "Display/ViewDrawList", 53);
  ViewDrawList empty;
  // Nothing was appended, so there is no slot to fill.
  EXPECT_FATAL_AT(empty.CommitPolygon(f.clip, f.camera, 4, 1, 256, 2, 0), "Display/ViewDrawList", 53);
}

TEST(ViewDrawListTest, BackgroundQuads) {
  Fixture f;
  // Dungeon: the far fill alone.
  ViewSky::AddBackground(f.camera, f.list, false, 5, 6);
  ASSERT_EQ(f.list.polygons.size(), 1u);
  EXPECT_EQ(f.list.polygons[0].drawMode, 0);
  EXPECT_FLOAT_EQ(f.list.positionStore[0].y, f.camera.farFillTop);
  EXPECT_FLOAT_EQ(f.list.positionStore[2].y, f.camera.farFillBottom);
  EXPECT_FLOAT_EQ(f.list.positionStore[2].x, 380.0f);
  // The fill sorts 5/512, about 0.01, beyond the far depth itself.
  EXPECT_FLOAT_EQ(f.list.sortKeys[0].farDepth, f.camera.farDepth + 5.0f / 512.0f);
  // A flat fill adds no texture coordinates. The stores therefore advance at different rates, and
  // a polygon needs a separate start index for each.
  EXPECT_TRUE(f.list.texCoordStore.empty());

  // Open sky, wrapping at half the view: sky, band, ground, and the two wrapped pieces.
  f.list.Clear();
  // With the sky angle at 0 this facing starts the picture at u = 0.75. The first piece reaches 1
  // at half the view, and the rest begins again from 0.
  f.camera.SetUpSkyScroll(0, 240 * 65536);
  ViewSky::AddBackground(f.camera, f.list, true, 5, 6);
  ASSERT_EQ(f.list.polygons.size(), 5u);
  const int modes[5] = {12, 12, 0, 12, 12};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.list.polygons[i].drawMode, modes[i]);
    EXPECT_EQ(f.list.sortKeys[i].sortClass, 0);
    if (modes[i] == 12) {
      EXPECT_EQ(f.list.polygons[i].image[0], 5);
      EXPECT_EQ(f.list.polygons[i].variant[0], 6);
    }
  }
  // The band's bottom fades to the fog colour.
  const ViewPolygon& band = f.list.polygons[1];
  // Points 0 and 2 are opposite corners, so they give the shade of the top edge and of the bottom
  // edge.
  EXPECT_FLOAT_EQ(f.list.shadeStore[band.firstShade + 0], 1.0f);
  EXPECT_FLOAT_EQ(f.list.shadeStore[band.firstShade + 2], 0.0f);
  // The wrapped sky starts at the split with u = 0.
  const ViewPolygon& wrapped = f.list.polygons[3];
  EXPECT_NEAR(f.list.positionStore[wrapped.firstPosition].x, 190.0f, 1e-3f);
  EXPECT_FLOAT_EQ(f.list.texCoordStore[wrapped.firstTexCoord].u, 0.0f);
  EXPECT_NEAR(f.list.texCoordStore[wrapped.firstTexCoord + 1].u, 0.25f, 1e-5f);

  // Without a wrap only three quads.
  f.list.Clear();
  // Here the split falls on the right edge of the view, so the two wrapped pieces are left out: 5
  // - 2 = 3.
  f.camera.SetUpSkyScroll(0, 90 * 65536);
  ViewSky::AddBackground(f.camera, f.list, true, 5, 6);
  EXPECT_EQ(f.list.polygons.size(), 3u);
}

}  // namespace
