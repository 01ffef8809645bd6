/*
 * Shows a world map picture inside the control and lays two markers on it, one at the party's cell
 * and one at a chosen tile. LoadWorldMap has to run before Draw can show a map: it stores the
 * pictures, their sizes and the offset. Draw adds that offset to the control's position for the
 * map and for both markers, so the three stay aligned. A press or drag stores the pointer position
 * and only then calls the owner, which can read it during the call.
 */
#include "Controls/SMapPictureCtrl.h"

#include <algorithm>

#include "Controls/SWindow.h"
#include "Core/SFont.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"

namespace {

constexpr uint32_t kMapPictureCtrlBlack = 0xFF000000u;

// The offset on one axis: centred when the control is larger than the map, else the party's side.
int32_t AxisOffset(int32_t control, int32_t map, int32_t party) {
  // A control of 500 and a map of 300 give 100, an equal margin on both sides.
  if (control > map) return (control - map) / 2;
  // With a control of 400, a party at 203 gives -200, while 202 still gives 20. The 64-bit step
  // keeps the subtraction from overflowing at the lowest party value.
  return int64_t(party) - 2 > control / 2 ? -(control / 2) : 20;
}

// A pixel of the marker: the party's cell may lie anywhere, and its pixel must not wrap round into the
// control. Kept far enough inside 32 bits that adding a picture's size cannot wrap either.
int32_t MarkerPixel(int64_t pixel) {
  constexpr int64_t kFarOff = int64_t(1) << 24;
  // Simply cut to 32 bits, a pixel of 4294967306 would become 10 and land in view; clamped, it
  // becomes 16777216.
  return int32_t(std::clamp(pixel, -kFarOff, kFarOff));
}

}  // namespace

void SMapPictureCtrl::LoadWorldMap() {
  // Cleared first, so that a world without a map leaves null here and Draw falls back to the text.
  mapPicture = nullptr;
  mapWidth = mapHeight = 0;
  const SDungeonWorld* world = Context().CurrentWorld();
  if (world != nullptr) {
    // The world's own picture wins over a lookup by name. The pointer is only borrowed from the
    // world, so load again after the world changes.
    if (world->worldMapPicture != nullptr)
      mapPicture = world->worldMapPicture.get();
    else if (!world->worldMapName.empty())
      mapPicture = Context().Media().FindImage(world->worldMapName.c_str());
  }
  if (mapPicture != nullptr) {
    mapPicture->Load();
    mapWidth = mapPicture->GetWidth();
    mapHeight = mapPicture->GetHeight();
  }
  hereMarker = Context().Pictures().worldMapMarkers[0];
  targetMarker = Context().Pictures().worldMapMarkers[1];
  // The doubled size must match the factor 2 that Draw passes for the markers, because DrawClipped
  // divides by it to get back to picture pixels.
  hereWidth = hereMarker != nullptr ? 2 * hereMarker->GetWidth() : 0;
  hereHeight = hereMarker != nullptr ? 2 * hereMarker->GetHeight() : 0;
  targetWidth = targetMarker != nullptr ? 2 * targetMarker->GetWidth() : 0;
  targetHeight = targetMarker != nullptr ? 2 * targetMarker->GetHeight() : 0;
  // Without a map the offsets keep their earlier values.
  if (mapPicture != nullptr && world != nullptr) {
    offsetX = AxisOffset(width, mapWidth, world->partyX);
    offsetY = AxisOffset(height, mapHeight, world->partyY);
  }
}

void SMapPictureCtrl::Report() {
  if (owner != nullptr) owner->OnCommand(id);
}

// Only the first press inside reports. Further ones are ignored until a release, a press outside
// or a move outside clears the flag. The result is 0 in every case, since the owner is told
// directly.
int32_t SMapPictureCtrl::OnPointerDown(int32_t px, int32_t py) {
  if (!HitTest(px, py)) {
    pressed = 0;
    return 0;
  }
  if (pressed == 0) {
    pressed = 1;
    pointerX = px;
    pointerY = py;
    Report();
  }
  return 0;
}

// A held move reports each time without looking at the pressed flag, so a drag that began outside
// counts as soon as it enters the control.
int32_t SMapPictureCtrl::OnPointerMove(int32_t px, int32_t py, bool leftHeld) {
  if (!HitTest(px, py)) {
    pressed = 0;
  } else if (leftHeld) {
    pointerX = px;
    pointerY = py;
    Report();
  }
  return 0;
}

int32_t SMapPictureCtrl::OnPointerUp(int32_t, int32_t) {
  pressed = 0;
  return 0;
}

// Cuts the placed rectangle to the control, then converts the cut back to picture pixels. With x
// 100, px 90, w 40 and factor 2 in a wide control, the screen part runs from 100 to 130 and the
// source part starts at 5 and is 15 wide.
void SMapPictureCtrl::DrawClipped(const SMediaObject* shown, int32_t px, int32_t py, int32_t w, int32_t h,
                                  int32_t factor, bool keyedPicture) {
  const int32_t left = std::max(px, x);
  const int32_t top = std::max(py, y);
  const int32_t right = std::min(px + w, x + width);
  const int32_t bottom = std::min(py + h, y + height);
  if (right <= left || bottom <= top) return;
  const int32_t sx = (left - px) / factor;
  const int32_t sy = (top - py) / factor;
  // A visible strip of one screen pixel at factor 2 would divide to 0, so at least one source
  // pixel is taken.
  const int32_t sw = std::max(1, (right - left) / factor);
  const int32_t sh = std::max(1, (bottom - top) / factor);
  // The plain call takes no target size, so it suits factor 1, which Draw uses for the map.
  if (keyedPicture)
    display->DrawRegionScaledKeyed(shown, left, top, sx, sy, sw, sh, right - left, bottom - top);
  else
    display->DrawRegion(shown, left, top, sx, sy, sw, sh);
}

void SMapPictureCtrl::Draw() {
  if (Context().Pictures().mapIcons[0] != nullptr)
    display->DrawTiled(Context().Pictures().mapIcons[0], x, y, width, height);
  if (mapPicture == nullptr) {
    const int32_t line = font->GetLineHeight();
    const int32_t textY = y + (height - line) / 2;
    font->SetColors(kMapPictureCtrlBlack, kMapPictureCtrlBlack);
    font->DrawTextInRect(x, textY, x + width, textY + line, kNoMapText, SFont::kCentred);
  } else {
    DrawClipped(mapPicture, x + offsetX, y + offsetY, mapWidth, mapHeight, 1, false);
  }
  const SDungeonWorld* world = Context().CurrentWorld();
  if (hereMarker != nullptr && world != nullptr) {
    // The rows work out to 4 + 2 * partyY - hereHeight, so the marker's lower edge ends 4 pixels
    // below the top of the party's cell. The products are 64-bit, and MarkerPixel narrows them
    // afterwards.
    DrawClipped(hereMarker, MarkerPixel(int64_t(x) + offsetX + int64_t(kPixelsPerCell) * world->partyX - 4),
                MarkerPixel(int64_t(y) + offsetY + 4 +
                            int64_t(kPixelsPerCell) * (int64_t(world->partyY) - hereHeight / 2)),
                hereWidth, hereHeight, 2, true);
  }
  if (targetMarker != nullptr && targetColumn != -1 && targetRow != -1) {
    // Column 3 puts the marker's left edge 126 pixels into the map.
    DrawClipped(targetMarker, x + offsetX + kPixelsPerTile * targetColumn,
                y + offsetY + kPixelsPerTile * targetRow, targetWidth, targetHeight, 2, true);
  }
}
