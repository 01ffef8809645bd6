/*
 * Draws a strip picture as an endless band that scrolls with the player's heading, then up to two
 * overlays on top. Create loads the strip and derives the degrees per pixel. Draw turns the
 * heading into a strip column, places it centreOffset pixels into the control and fills both sides
 * by wrapping around.
 */
#include "Controls/SCompassCtrl.h"

#include <algorithm>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"

void SCompassCtrl::Create(SWindow* window, const char* stripName, int32_t px, int32_t py) {
  AddToWindowAt(window, px, py, kWidth, kHeight, kId);
  strip = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(stripName);
  centreOffset = kCentreOffset;
  degreesPerPixel = strip->width > 0 ? 360.0f / float(strip->width) : 1.0f;
}

void SCompassCtrl::SetLeftOverlay(const char* name) {
  leftOverlay = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(name);
  leftOffsetX = -1;
  leftOffsetY = -3;
}

void SCompassCtrl::SetRightOverlay(const char* name) {
  rightOverlay = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(name);
  rightOffsetX = 121;
  rightOffsetY = -3;
}

void SCompassCtrl::Draw() {
  if (strip != nullptr && strip->width > 0) {
    const int32_t stripWidth = strip->width;
    const int32_t stripHeight = strip->height;
    const SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
    const int32_t heading = exploration != nullptr ? exploration->facing : 0;
    // The strip runs against the heading: 90 becomes 270, which is column 540 on a strip 720 wide.
    // The second remainder lifts negative results, so heading 400 gives 320.
    const int32_t angle = ((360 - heading) % 360 + 360) % 360;
    const int32_t off = std::min(int32_t(float(angle) / degreesPerPixel), stripWidth - 1);
    // The part of the control left of the strip's start shows the strip's end.
    const int32_t left = std::max(0, centreOffset - off);
    // With centreOffset 71, column 20 gives left 51 and start 0; column 100 gives left 0 and start
    // 29.
    const int32_t start = off - centreOffset + left;
    const int32_t part = std::min(width - left, stripWidth - start);
    if (part > 0) display->DrawImagePart(x + left, y, start, 0, part, stripHeight, strip);
    if (left > 0) {
      const int32_t end = std::min(left, stripWidth);
      display->DrawImagePart(x + left - end, y, stripWidth - end, 0, end, stripHeight, strip);
    }
    // Where the strip ends before the control does, the rest continues from column 0.
    const int32_t drawn = left + std::max(part, 0);
    if (drawn < width)
      display->DrawImagePart(x + drawn, y, 0, 0, std::min(width - drawn, stripWidth), stripHeight, strip);
  }
  if (leftOverlay != nullptr) display->DrawImage(x + leftOffsetX, y + leftOffsetY, leftOverlay, false);
  if (rightOverlay != nullptr) display->DrawImage(x + rightOffsetX, y + rightOffsetY, rightOverlay, false);
}
