/*
 * Renders one frame of the dungeon view: camera first, then a draw list filled cell by cell, then
 * the list sent to the driver with rain and hands on top. The helpers share dungeonView, viewRect,
 * camera and drawList, and rely on RenderDungeonView having checked dungeonView for null.
 */
#include <cmath>

#include "Core/Preferences.h"
#include "Display/Display.h"
#include "Display/SDungeonView.h"
#include "Display/ViewSky.h"
#include "Display/ViewTraversal.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint16_t kOpenSky = 1u << 0;
constexpr uint16_t kRain = 1u << 2;
constexpr uint16_t kNoRainOverHands = 1u << 3;

}  // namespace

void Display::RenderDungeonView() {
  if (dungeonView == nullptr) return;
  const SDungeonView& view = *dungeonView;
  SetUpViewDepths();
  SetUpCamera();
  // The list is kept between frames, so old entries must go before the background and cells are
  // added.
  drawList.Clear();
  ViewSky::AddBackground(camera, drawList, (view.flags & kOpenSky) != 0, view.ceilingImage,
                         view.ceilingVariant);
  VisitViewCells(camera.cameraPos, camera.traversalLeft, camera.traversalRight);
  // The driver has no depth buffer and paints in call order, so the list must be sorted before it
  // is submitted.
  drawList.Sort();
  // Without a game there are no preferences to read, and the test stays on.
  const bool occlusionTest = game == nullptr || SGameContext(game).GetPreferences().occlusionTestIsEnabled;
  if (occlusionTest) TestOcclusion();

  driver->SetViewport(static_cast<int32_t>(viewRect[0]), static_cast<int32_t>(viewRect[1]),
                      static_cast<int32_t>(viewRect[2]), static_cast<int32_t>(viewRect[3]));
  driver->SetSampling3D();
  SubmitViewPolygons();
  // Rain, hands and later flat drawing need the 2D sampling back.
  driver->SetSampling2D();
  const bool rain =
      (view.flags & kRain) != 0 && (game == nullptr || !SGameContext(game).GetPreferences().dontDrawRain);
  // The back pass goes under the hands; the front pass follows them unless its flag bit forbids
  // it.
  if (rain) DrawRain(true);
  DrawHands();
  if (rain && (view.flags & kNoRainOverHands) == 0) DrawRain(false);
  driver->ResetViewport();
}

void Display::SetUpViewDepths() {
  UpdateViewRect();
  const SDungeonView& view = *dungeonView;
  ViewCamera::DepthInputs inputs;
  inputs.fogStart = view.fogStart;
  inputs.fogEnd = view.fogEnd;
  inputs.outdoor = view.outdoor != 0;
  inputs.gameMinutes = view.gameMinutes;
  inputs.viewRadius = game != nullptr ? SGameContext(game).ViewRadius() : 0;
  inputs.skyName = view.skyName;
  camera.SetUpViewDepths(viewRect, inputs);
}

void Display::SetUpCamera() {
  const SDungeonView& view = *dungeonView;
  camera.SetUpCamera(view.playerX, view.playerY, view.facing, view.skyAngle);
}

void Display::VisitViewCells(const float p0[2], const float p1[2], const float p2[2]) {
  ViewTraversal::Visit(p0, p1, p2, [this](int32_t column, int32_t row) { BuildCell(column, row); });
}

void Display::TestOcclusion() {
  // Rounded up so that a partly covered last column counts: a right edge at 310.7 gives 311.
  const int32_t columnLimit = static_cast<int32_t>(std::ceil(viewRect[0] + viewRect[2]));
  occlusion.TestOcclusion(drawList, columnLimit);
}
