#include <cmath>

#include "Core/Preferences.h"
#include "Display/Display.h"
#include "Display/SDungeonView.h"
#include "Display/View/ViewRenderer.h"
#include "Display/View/ViewSky.h"
#include "Display/View/ViewTraversal.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint16_t kOpenSky = 1u << 0;
constexpr uint16_t kRain = 1u << 2;
constexpr uint16_t kNoRainOverHands = 1u << 3;

}  // namespace

void ViewRenderer::Render() {
  if (display.dungeonView == nullptr) return;
  const SDungeonView& view = *display.dungeonView;
  SetUpViewDepths();
  SetUpCamera();
  drawList.Clear();
  ViewSky::AddBackground(camera, drawList, (view.flags & kOpenSky) != 0, view.ceilingImage,
                         view.ceilingVariant);
  VisitViewCells(camera.cameraPos, camera.traversalLeft, camera.traversalRight);
  drawList.Sort();
  const bool occlusionTest =
      display.game == nullptr || SGameContext(display.game).GetPreferences().occlusionTestIsEnabled;
  if (occlusionTest) TestOcclusion();

  display.driver->SetViewport(
      static_cast<int32_t>(display.viewRect[0]), static_cast<int32_t>(display.viewRect[1]),
      static_cast<int32_t>(display.viewRect[2]), static_cast<int32_t>(display.viewRect[3]));
  display.driver->SetSampling3D();
  SubmitViewPolygons();
  display.driver->SetSampling2D();
  const bool rain = (view.flags & kRain) != 0 &&
                    (display.game == nullptr || !SGameContext(display.game).GetPreferences().dontDrawRain);
  if (rain) display.DrawRain(true);
  DrawHands();
  if (rain && (view.flags & kNoRainOverHands) == 0) display.DrawRain(false);
  display.driver->ResetViewport();
}

void ViewRenderer::SetUpViewDepths() {
  display.UpdateViewRect();
  const SDungeonView& view = *display.dungeonView;
  ViewCamera::DepthInputs inputs;
  inputs.fogStart = view.fogStart;
  inputs.fogEnd = view.fogEnd;
  inputs.outdoor = view.outdoor != 0;
  inputs.gameMinutes = view.gameMinutes;
  inputs.viewRadius = display.game != nullptr ? SGameContext(display.game).ViewRadius() : 0;
  inputs.skyName = view.skyName;
  camera.SetUpViewDepths(display.viewRect, inputs);
}

void ViewRenderer::SetUpCamera() {
  const SDungeonView& view = *display.dungeonView;
  camera.SetUpCamera(view.playerX, view.playerY, view.facing, view.skyAngle);
}

void ViewRenderer::VisitViewCells(const float p0[2], const float p1[2], const float p2[2]) {
  ViewTraversal::Visit(p0, p1, p2, [this](int32_t column, int32_t row) { BuildCell(column, row); });
}

void ViewRenderer::TestOcclusion() {
  const int32_t columnLimit = static_cast<int32_t>(std::ceil(display.viewRect[0] + display.viewRect[2]));
  occlusion.TestOcclusion(drawList, columnLimit);
}
