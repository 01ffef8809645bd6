/*
 * Plays one of three frame sources, chosen at draw time: the interior scene when interiorMode is
 * set, else the loaded engine images, else the media-store array, with black where there is
 * nothing to show. Each set-up call resets frame and frameStart; Update then moves frame on by
 * elapsed time, and Draw paints what frame selects. The control needs its final size before
 * SetFrames or StartInteriorPicture, as these decide whether pictures must be scaled.
 */
#include "Controls/SAnimCtrl.h"

#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SInteriorPicture.h"

namespace {
constexpr uint32_t kAnimCtrlBlack = 0xFF000000u;
}

SAnimCtrl::SAnimCtrl() {
  inputMask = kInputUpdate;
}

uint32_t SAnimCtrl::Now() const {
  return game != nullptr ? Context().Milliseconds() : 0;
}

void SAnimCtrl::NotePictureSize(const SMediaObject* picture) {
  pictureWidth = picture->GetWidth();
  pictureHeight = picture->GetHeight();
  scaleToControl = pictureWidth != width || pictureHeight != height;
}

void SAnimCtrl::StartInteriorPicture() {
  // Overlays start at index 1. In a scene with just a base picture this index is out of range,
  // which DrawInterior checks before it looks for an overlay.
  frame = 1;
  if (interiorPicture == nullptr) FATAL_ERROR("Controls/SAnimCtrl", 40);
  const SInteriorFrame& base = interiorPicture->GetFrame(0);
  basePicture = Context().Media().FindImage(base.pictureName);
  if (basePicture == nullptr)
    FATAL_ERROR_DETAIL("Controls/SAnimCtrl", 42,
                       "The scene \"%s\" names the picture \"%s\", which no world has",
                       interiorPicture->name != nullptr ? interiorPicture->name : "",
                       base.pictureName != nullptr ? base.pictureName : "");
  NotePictureSize(basePicture);
  frameStart = Now();
}

void SAnimCtrl::SetFrames(SMediaObject* const* pictures) {
  interiorMode = 0;
  loadedFrames.clear();
  // The array is not copied: it must hold eight entries and stay alive while the control uses it.
  // Its first picture must not be null, as its size stands for all eight.
  frames = pictures;
  frameCount = kFrameArrayCount;
  interval = kFrameArrayInterval;
  NotePictureSize(pictures[0]);
  frame = 0;
  frameStart = Now();
}

void SAnimCtrl::LoadFrames(const char* const* names, int32_t count, int32_t frameInterval, bool once) {
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  loadedFrames.clear();
  for (int32_t i = 0; i < count; ++i) loadedFrames.push_back(resources.GetOrFail<Daxo::Image>(names[i]));
  // Dropping the old array matters when count is 0: Draw then finds neither source and fills the
  // control with black.
  frames = nullptr;
  frameCount = count;
  interval = frameInterval;
  playOnce = once;
  interiorMode = 0;
  scaleToControl = 0;
  frame = 0;
  frameStart = Now();
}

int32_t SAnimCtrl::Update() {
  const uint32_t now = Now();
  if (interiorMode != 0) {
    // A scene without overlays stays on its base picture.
    if (interiorPicture == nullptr || interiorPicture->frames.size() < 2) return 0;
    const SInteriorFrame& shown = interiorPicture->GetFrame(frame);
    // Durations count units of 10 ms, so 25 lasts 250 ms. The unsigned subtraction stays right
    // when the clock wraps: a start of 0xFFFFFFF0 and a now of 0x10 give 32 ms.
    if (now - frameStart >= uint32_t(shown.duration) * 10) {
      ++frame;
      // Frame 0 is the base picture, never an overlay.
      if (size_t(frame) >= interiorPicture->frames.size()) frame = 1;
      frameStart = now;
    }
    return 0;
  }
  if ((frames == nullptr && loadedFrames.empty()) || frameCount <= 0) return 0;
  if (playOnce != 0 && frame == frameCount - 1) return 0;
  if (now - frameStart >= uint32_t(interval)) {
    frame = frame + 1 < frameCount ? frame + 1 : 0;
    // Timing restarts from now, so a slow update moves on by a single frame and the delay is not
    // made up.
    frameStart = now;
  }
  return 0;
}

void SAnimCtrl::DrawInterior() {
  if (scaleToControl != 0)
    display->DrawScaled(basePicture, x, y, width, height);
  else
    display->Draw(basePicture, x, y);
  if (frame <= 0 || size_t(frame) >= interiorPicture->frames.size()) return;
  const SInteriorFrame& shown = interiorPicture->GetFrame(frame);
  const SMediaObject* overlay = Context().Media().FindImage(shown.pictureName);
  if (overlay == nullptr)
    FATAL_ERROR_DETAIL("Controls/SAnimCtrl", 149,
                       "The scene \"%s\" names the picture \"%s\", which no world has",
                       interiorPicture->name != nullptr ? interiorPicture->name : "",
                       shown.pictureName != nullptr ? shown.pictureName : "");
  if (scaleToControl == 0) {
    display->Draw(overlay, x + shown.x, y + shown.y);
    return;
  }
  // Scale factors in ten-thousandths, as the scene's offsets are in its base picture's pixels.
  const int64_t sx = pictureWidth > 0 ? int64_t(width) * 10000 / pictureWidth : 10000;
  // A 640-wide control over a 320-wide base picture gives sx = 20000, so an overlay offset of 15
  // becomes 30. Divisions truncate: with a factor of 3333, 300 pixels become 99.
  const int64_t sy = pictureHeight > 0 ? int64_t(height) * 10000 / pictureHeight : 10000;
  auto scaled = [](int64_t value, int64_t factor) { return int32_t(value * factor / 10000); };
  display->DrawScaled(overlay, x + scaled(shown.x, sx), y + scaled(shown.y, sy),
                      scaled(overlay->GetWidth(), sx), scaled(overlay->GetHeight(), sy));
}

void SAnimCtrl::Draw() {
  if (interiorMode != 0) {
    if (interiorPicture == nullptr || basePicture == nullptr) {
      display->FillRect(kAnimCtrlBlack, x, y, width, height);
      return;
    }
    DrawInterior();
    return;
  }
  // An index out of range falls back to the first picture instead of reading past the array.
  const int32_t current = frame >= 0 && frame < frameCount ? frame : 0;
  if (!loadedFrames.empty() && size_t(current) < loadedFrames.size()) {
    const Daxo::Image* image = loadedFrames[size_t(current)];
    display->DrawImageScaled(x, y, image, image->width, image->height, width, height);
  } else if (frames != nullptr && frames[current] != nullptr) {
    if (scaleToControl != 0)
      display->DrawScaled(frames[current], x, y, width, height);
    else
      display->Draw(frames[current], x, y);
  } else {
    display->FillRect(kAnimCtrlBlack, x, y, width, height);
  }
}
