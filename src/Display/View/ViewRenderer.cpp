/*
 * Draws one frame. The depths and camera are set up first, then the background and the visited
 * cells fill the draw list, which is sorted, tested for occlusion if the host wants it, and
 * submitted. Hands and rain are drawn last, over the finished polygons. The steps share camera,
 * drawList and occlusion, so their order matters.
 */
#include <cmath>

#include "Display/View/SDungeonView.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Display/View/ViewSky.h"
#include "Display/View/ViewTraversal.h"

namespace {

constexpr uint16_t kViewRendererOpenSky = 1u << 0;
constexpr uint16_t kRain = 1u << 2;
constexpr uint16_t kNoRainOverHands = 1u << 3;

}  // namespace

void ViewRenderer::Render() {
  if (host.ViewState() == nullptr) return;
  const SDungeonView& view = *host.ViewState();
  // Refreshes the view rectangle as well, so it must run before anything that reads the rectangle.
  SetUpViewDepths();
  SetUpCamera();
  drawList.Clear();
  ViewSky::AddBackground(camera, drawList, (view.flags & kViewRendererOpenSky) != 0, view.ceilingImage,
                         view.ceilingVariant);
  VisitViewCells(camera.cameraPos, camera.traversalLeft, camera.traversalRight);
  // The occlusion test relies on this order, because it records wall faces nearest first.
  drawList.Sort();
  if (host.OcclusionTestIsEnabled()) TestOcclusion();

  host.Driver()->SetViewport(
      static_cast<int32_t>(host.ViewRect()[0]), static_cast<int32_t>(host.ViewRect()[1]),
      static_cast<int32_t>(host.ViewRect()[2]), static_cast<int32_t>(host.ViewRect()[3]));
  host.Driver()->SetSampling3D();
  SubmitViewPolygons();
  host.Driver()->SetSampling2D();
  // Rain is drawn in two passes, one under the hands and one over them; kNoRainOverHands drops the
  // second alone.
  const bool rain = (view.flags & kRain) != 0 && host.RainIsDrawn();
  if (rain) host.DrawRain(true);
  DrawHands();
  if (rain && (view.flags & kNoRainOverHands) == 0) host.DrawRain(false);
  host.Driver()->ResetViewport();
}

void ViewRenderer::SetUpViewDepths() {
  host.UpdateViewRect();
  const SDungeonView& view = *host.ViewState();
  ViewCamera::DepthInputs inputs;
  inputs.fogStart = view.fogStart;
  inputs.fogEnd = view.fogEnd;
  inputs.outdoor = view.outdoor != 0;
  inputs.gameMinutes = view.gameMinutes;
  inputs.viewRadius = host.ViewRadius();
  inputs.skyName = view.skyName;
  camera.SetUpViewDepths(host.ViewRect(), inputs);
}

void ViewRenderer::SetUpCamera() {
  const SDungeonView& view = *host.ViewState();
  camera.SetUpCamera(view.playerX, view.playerY, view.facing, view.skyAngle);
}

void ViewRenderer::VisitViewCells(const float p0[2], const float p1[2], const float p2[2]) {
  ViewTraversal::Visit(p0, p1, p2, [this](int32_t column, int32_t row) { BuildCell(column, row); });
}

void ViewRenderer::TestOcclusion() {
  // Rounded up so that a partly covered last column counts: x 10.5 and width 300.25 end at 310.75
  // and give 311.
  const int32_t columnLimit = static_cast<int32_t>(std::ceil(host.ViewRect()[0] + host.ViewRect()[2]));
  occlusion.TestOcclusion(drawList, columnLimit);
}
