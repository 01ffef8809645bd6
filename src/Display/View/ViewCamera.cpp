/*
 * Derives the values of the first-person camera that clipping, projection and the background use.
 * SetUpViewDepths has to run before SetUpCamera, which needs its cameraSetback and farDepth and
 * passes on to SetUpSkyScroll, which needs viewPixelWidth. Changes made by SetViewWidth reach the
 * focal values only at the next SetUpViewDepths.
 */
#include "Display/View/ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
// Only the 1/180 part: an angle in degrees must be multiplied by kPi as well.
constexpr float kDegreesToRadians = 0.0055555557f;  // 1/180
// Keeps depth limits just short of their nominal value: a view radius of 8 gives a far depth of 9
// - 1/1024.
constexpr float kDepthEpsilon = 1.0f / 1024.0f;
// One degree or one cell in the 16.16 fixed-point inputs.
constexpr int32_t kViewCameraUnit = 65536;

// The fractional part with the sign of the value.
// Skies whose distant haze must stay close even on wide views.
bool IsShortHazeSky(const char* name) {
  // strcmp must not be given a null pointer, and skyName is null by default.
  if (name == nullptr) return false;
  static const char* const kNames[] = {"base_s0501", "base_s0502", "base_s0601", "base_s0602"};
  for (const char* candidate : kNames) {
    if (std::strcmp(name, candidate) == 0) return true;
  }
  return false;
}

}  // namespace

// The member initialisers have already run, so the constants used here are set. Heights are
// relative to the eye: level 2 is -170 / 336 = -0.506, level 3 is 70 / 336 = 0.208.
ViewCamera::ViewCamera() {
  storeyRatio = storeyHeight / cellUnits;
  widthRatio = viewWidth / cellUnits;
  for (int level = 0; level < 5; ++level) {
    levelHeights[level] = (static_cast<float>(level - 2) * storeyHeight - eyeHeight) / cellUnits;
  }
}

void ViewCamera::SetViewWidth(int32_t extraViewSize) {
  viewWidth = 380.0f + static_cast<float>(extraViewSize);
  widthRatio = viewWidth / cellUnits;
}

// In each case the sprite limit lies beyond the clipping limit and both are above 0, which the
// divisions by depth rely on.
void ViewCamera::SetNearDepths(int32_t screenLayoutCode) {
  if (screenLayoutCode == 24) {
    nearClipDepth = 0.3125f;
    spriteNearDepth = 0.5f;
  } else if (screenLayoutCode == 26 || screenLayoutCode == 27) {
    nearClipDepth = 0.375f;
    spriteNearDepth = 0.5f;
  } else {
    nearClipDepth = 0.4375f;
    spriteNearDepth = 0.625f;
  }
}

void ViewCamera::MapViewRect(int32_t x, int32_t y, int32_t width, int32_t height, float scale, float offsetX,
                             float offsetY, float out[4]) {
  const float left = static_cast<float>(x) * scale + offsetX;
  const float top = static_cast<float>(y) * scale + offsetY;
  const float w = static_cast<float>(width) * scale;
  const float h = static_cast<float>(height) * scale;
  // ceil(x - 0.5) rounds to the nearest pixel with halves going down, so 10.5 becomes 10.
  const float pixelLeft = std::ceil(left - 0.5f);
  const float pixelTop = std::ceil(top - 0.5f);
  out[0] = pixelLeft;
  out[1] = pixelTop;
  // The right edge is rounded by itself and the left one subtracted, so the size follows the pixel
  // edges: 1.5 to 6.0 gives 1 to 6, a width of 5. The minimum keeps the width above 0 for the
  // division in SetUpViewDepths.
  out[2] = std::max(std::ceil(left + w - 0.5f) - pixelLeft, 2.0f);
  out[3] = std::max(std::ceil(top + h - 0.5f) - pixelTop, 2.0f);
}

// Day runs from 6:00 to 21:59: minute 1319 is still day, 1320 is night.
bool ViewCamera::IsDay(uint32_t gameMinutes) {
  const uint32_t hour = (gameMinutes % 1440u) / 60u;
  return hour >= 6 && hour <= 21;
}

void ViewCamera::SetUpViewDepths(const float viewRect[4], const DepthInputs& inputs) {
  const float h = fieldOfView * 0.5f * kPi * kDegreesToRadians;
  // Half the view width over the tangent of half the field of view. With the defaults that is
  // 0.5655 / tan(30 degrees) = 0.979 cells, and the setback is 0.479.
  focalDistance = std::cos(h) * (widthRatio * 0.5f) / std::sin(h);
  cameraSetback = focalDistance - 0.5f;

  const bool day = IsDay(inputs.gameMinutes);
  fogStartDepth =
      (inputs.outdoor && day) ? static_cast<float>(inputs.fogStart) / cellUnits + focalDistance : 0.0f;
  fogEndDepth = static_cast<float>(inputs.fogEnd) / cellUnits + focalDistance - kDepthEpsilon;
  if (inputs.outdoor) {
    farDepth = static_cast<float>(inputs.viewRadius) + 1.0f - kDepthEpsilon;
    // By day a radius of 12 moves the fog end out by 4 cells, and 8 or less leaves it alone. At
    // night the gain stops at 3, and a radius below 7 pulls the fog end closer.
    const int32_t grow = day ? std::max(inputs.viewRadius - 8, 0) : std::min(inputs.viewRadius - 7, 3);
    fogEndDepth += static_cast<float>(grow);
    if (IsShortHazeSky(inputs.skyName)) {
      fogEndDepth = std::min(fogEndDepth, focalDistance + 6.0f - kDepthEpsilon);
    }
  } else {
    // Indoors nothing is kept beyond the end of the fog. The far depth must be final before k is
    // computed below.
    farDepth = fogEndDepth;
  }

  const float vw = viewRect[2];
  const float vh = viewRect[3];
  // viewWidth cancels out, leaving minus half the pixel width, so x = 0 projects to the middle
  // column.
  projOffsetX = viewWidth * -0.5f * vw * (1.0f / viewWidth);
  projOffsetY = horizonLift * vw * (1.0f / viewWidth) - vh * 0.5f;
  focalLength = vw * focalDistance / widthRatio;
  // The distance from the horizon to the bottom of the view, in cells at the focal distance. For a
  // 760 x 480 view it is (120 + 70) / 336 = 0.565.
  const float drop = (vh * viewWidth * storeyRatio / vw * 0.5f + storeyRatio * horizonLift) / storeyHeight;
  // How much nearer than the focal distance the floor meets the bottom row; in the same view 0.979
  // - 0.876 = 0.103.
  nearFloorMargin = (levelHeights[2] + drop) * focalDistance / drop;

  // Background rows: heights projected at the far depth.
  viewPixelWidth = vw;
  viewPixelHeight = vh;
  const float k = focalLength / farDepth;
  farFillTop = std::max(-(k * levelHeights[4]) - projOffsetY, 0.0f);
  floorFarRow = -(levelHeights[2] * k) - projOffsetY;
  farFillBottom = std::min(-(levelHeights[deepFarFill ? 0 : 1] * k) - projOffsetY, viewPixelHeight);
  skyBandTopPixels = skyBandTop * viewPixelWidth * (1.0f / viewWidth);
  skyBandBottomPixels = skyBandBottom * viewPixelWidth * (1.0f / viewWidth);
  const float skyRows = std::min(floorFarRow, skyBandBottomPixels) - skyBandTopPixels;
  skyV1 = (skyBandBottom - skyBandTop) * (1.0f / skyBandBottom);
  // The bottom of the band stays fixed and its top is cut when fewer rows are visible. With a
  // scale of 2 the band is 200 rows: all of them give skyV0 = 0, 100 rows give 0.909 - 50 / 110 =
  // 0.455.
  skyV0 = skyV1 - viewWidth * skyRows / viewPixelWidth * (1.0f / skyBandBottom);
  skyBottomRow = floorFarRow - skyBandTopPixels;
}

void ViewCamera::SetUpCamera(int32_t positionX, int32_t positionY, int32_t facing, int32_t skyAngle) {
  const float x = static_cast<float>(positionX) / 65536.0f;
  const float y = static_cast<float>(positionY) / 65536.0f;
  // Exact quarter turns get exact direction values and let ViewClip use its plain cases. Other
  // values, 360 degrees and negative angles included, take the general case.
  switch (facing) {
    case 0:
      facingCase = 0;
      dirR = 1.0f;
      dirQ = 0.0f;
      subCellOffset = Frac(y) - 0.5f;
      break;
    case 90 * kViewCameraUnit:
      facingCase = 1;
      dirR = 0.0f;
      dirQ = -1.0f;
      subCellOffset = Frac(x) - 0.5f;
      break;
    case 180 * kViewCameraUnit:
      facingCase = 2;
      dirR = -1.0f;
      dirQ = 0.0f;
      subCellOffset = 0.5f - Frac(y);
      break;
    case 270 * kViewCameraUnit:
      facingCase = 3;
      dirR = 0.0f;
      dirQ = 1.0f;
      subCellOffset = 0.5f - Frac(x);
      break;
    default: {
      facingCase = 4;
      // 64-bit so that a facing near the integer limits cannot overflow.
      const int64_t turned = (static_cast<int64_t>(facing) + 90 * kViewCameraUnit) % (360 * kViewCameraUnit);
      const float a = static_cast<float>(turned) / 65536.0f * kPi * kDegreesToRadians;
      dirR = std::sin(a);
      dirQ = std::cos(a);
      subCellOffset = 0.0f;
      break;
    }
  }

  // The view direction is (dirQ, -dirR), so facing 0 looks toward smaller y and the eye is set
  // back toward larger y.
  cameraPos[0] = x - cameraSetback * dirQ;
  cameraPos[1] = y + cameraSetback * dirR;
  // Truncation must match Frac, because ViewClip combines cell offsets from this cell with the
  // fractional part of cameraPos.
  cameraCell[0] = static_cast<int32_t>(std::trunc(cameraPos[0]));
  cameraCell[1] = static_cast<int32_t>(std::trunc(cameraPos[1]));

  const float farX = cameraPos[0] + farDepth * dirQ;
  const float farY = cameraPos[1] - farDepth * dirR;
  // The margin widens the triangle a little past the field of view: half of 60 + 2 is 31 degrees
  // to each side.
  const float g = (static_cast<float>(traversalMargin) + fieldOfView) * 0.5f * kPi * kDegreesToRadians;
  const float t = std::sin(g) * farDepth / std::cos(g);
  traversalLeft[0] = farX - dirR * t;
  traversalLeft[1] = farY - dirQ * t;
  traversalRight[0] = farX + dirR * t;
  traversalRight[1] = farY + dirQ * t;

  SetUpSkyScroll(skyAngle, facing);
}

void ViewCamera::SetUpSkyScroll(int32_t skyAngle, int32_t facing) {
  const float w = viewWidth;
  const float period = 2.0f * w;
  // The angle difference wraps in 32 bits like the fixed-point values it comes from.
  const int32_t angle = static_cast<int32_t>(static_cast<uint32_t>(skyAngle) - static_cast<uint32_t>(facing) +
                                             static_cast<uint32_t>(330 * kViewCameraUnit));
  // Sixty degrees scroll by one view width, so the period of two widths spans 120 degrees. With
  // both angles 0 and a width of 380, 330 degrees give 2090, which reduces to 570.
  float s = static_cast<float>(angle) / 65536.0f * w * 0.016666668f;
  if (s < 0.0f) s += period;
  s = std::fmod(s, period);
  // Angles far outside a turn can leave the remainder negative; keep the scroll inside one period.
  if (s < 0.0f) s += period;

  const float e = s + w;
  float u1;
  float u2;
  // The view runs past the end of the picture, so it is drawn in two pieces that meet at
  // skySplitX. From s = 570 the end is 950: the first piece covers u 0.75 to 1, the second 0 to
  // 0.25, and a 760 pixel view splits at 380.
  if (e > period) {
    u1 = period;
    u2 = e - period;
    skySplitX = viewPixelWidth - viewPixelWidth * (e - period) / w;
  } else {
    u1 = e;
    u2 = 0.0f;
    skySplitX = viewPixelWidth;
  }
  skyU0 = s * (1.0f / period);
  skyU1 = u1 * (1.0f / period);
  skyU2 = u2 * (1.0f / period);
}

// Truncates toward zero, so -1.25 gives -0.25, not 0.75.
float ViewCamera::Frac(float value) {
  return value - std::trunc(value);
}
