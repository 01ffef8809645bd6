/*
 * Runs the display device from creation through frames to release, fits the logical screen into
 * the window and copies the 3D view into thumbnails. AttachWindow must come before any frame, and
 * frameOpen pairs each successful BeginFrame with one EndFrame or with ReleaseDevice. The scale
 * and offsets from the letterbox feed UpdateViewRect, whose rectangle is what CaptureView reads.
 * Without a game, built-in defaults replace the preferences.
 */
#include "Display/Display.h"

#include <algorithm>

#include "Core/Preferences.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Display/View/SDungeonView.h"
#include "Game/SGameContext.h"

namespace {

std::unique_ptr<DisplayDriver> CreatePlatformDriver(Display* display) {
  return std::make_unique<DisplayDriverGL>(&display->settings);
}

}  // namespace

Display::Display(SGame* owner, DriverFactory factory) : game(owner) {
  // The factory runs in the constructor's body, when every member including settings exists, so
  // the driver can be given the address of settings. The preferences are filled in only
  // afterwards.
  driver = factory != nullptr ? factory(this) : CreatePlatformDriver(this);
  settings.sharper2D = owner != nullptr && SGameContext(owner).GetPreferences().sharper2D;
  random.Seed();
  if (owner != nullptr) view.camera.SetViewWidth(SGameContext(owner).GetPreferences().extraViewSize);
}

Display::~Display() {
  ReleaseDevice();
  // Members are destroyed in reverse order, which would end settings before the driver that was
  // given its address; the explicit reset makes the driver go first.
  driver.reset();
}

void Display::AttachWindow(Platform::Window* window, int32_t width, int32_t height) {
  if (driver->HasDevice()) FATAL_ERROR("Display/Display", 72);
  view.camera.SetNearDepths(game != nullptr ? SGameContext(game).ScreenLayoutCode() : 0);
  // The device takes the preference as it is when the device is made.
  settings.vsync = game != nullptr && SGameContext(game).GetPreferences().vsyncIsEnabled;
  driver->CreateDevice(window);
  Size client{0, 0};
  driver->GetClientSize(&client);
  clientWidth = client.width;
  clientHeight = client.height;
  ComputeLetterbox(clientWidth, clientHeight, width, height);
  driver->ResetViewport();
}

// Tries full height first and falls back to full width if the picture would be too wide. A logical
// 1024 x 768 in 1920 x 1080 gets scale 1.40625, is 1440 wide and starts at offsetX 240. The
// logical sizes must not be zero, as both are divisors.
void Display::ComputeLetterbox(int32_t clientW, int32_t clientH, int32_t logicalW, int32_t logicalH) {
  logicalWidth = logicalW;
  logicalHeight = logicalH;
  const float cw = static_cast<float>(clientW);
  const float ch = static_cast<float>(clientH);
  const float lw = static_cast<float>(logicalW);
  const float lh = static_cast<float>(logicalH);
  const float scaleH = ch / lh;
  const float scaleW = cw / lw;
  if (cw >= lw * scaleH) {
    scale = scaleH;
    offsetX = (cw - lw * scaleH) * 0.5f;
    offsetY = 0.0f;
  } else {
    scale = scaleW;
    offsetX = 0.0f;
    offsetY = (ch - lh * scaleW) * 0.5f;
  }
}

void Display::ReleaseDevice() {
  if (!driver->HasDevice()) return;
  if (frameOpen) {
    driver->EndScene();
    frameOpen = false;
  }
  driver->ReleaseDevice();
}

bool Display::BeginFrame() {
  // The scene is begun only after the other two checks pass, and the flag is set only on success,
  // so EndFrame after a refused frame does nothing.
  if (!driver->HasDevice() || frameOpen || !driver->BeginScene()) return false;
  frameOpen = true;
  return true;
}

void Display::EndFrame() {
  if (!frameOpen) return;
  driver->EndScene();
  driver->Present();
  frameOpen = false;
}

bool Display::OcclusionTestIsEnabled() const {
  return game == nullptr || SGameContext(game).GetPreferences().occlusionTestIsEnabled;
}

bool Display::RainIsDrawn() const {
  return game == nullptr || !SGameContext(game).GetPreferences().dontDrawRain;
}

int32_t Display::ViewRadius() const {
  return game != nullptr ? SGameContext(game).ViewRadius() : 0;
}

void Display::UpdateViewRect() {
  if (dungeonView == nullptr) return;
  ViewCamera::MapViewRect(dungeonView->viewX, dungeonView->viewY, dungeonView->viewWidth,
                          dungeonView->viewHeight, scale, offsetX, offsetY, viewRect);
}

// A view of 800 x 600 gives 192 x 144; one of 2000 x 900 would be 320 wide, so it becomes 256 x
// 115.
void Display::CaptureSize(int32_t vw, int32_t vh, int32_t* width, int32_t* height) {
  // At most as wide as 16:9: full height. Wider: full width, fewer rows.
  *width = vh > 0 ? vw * kThumbnailHeight / vh : 0;
  *height = kThumbnailHeight;
  if (*width > kThumbnailWidth) {
    *width = kThumbnailWidth;
    *height = vw > 0 ? vh * kThumbnailWidth / vw : 0;
  }
}

// The thumbnail must hold 256 * 144 pixels, and all of them are written on every path.
void Display::CaptureView(uint16_t* thumbnail, uint16_t fill) {
  const int32_t vx = static_cast<int32_t>(viewRect[0]);
  const int32_t vy = static_cast<int32_t>(viewRect[1]);
  const int32_t vw = static_cast<int32_t>(viewRect[2]);
  const int32_t vh = static_cast<int32_t>(viewRect[3]);
  int32_t w = 0;
  int32_t h = 0;
  CaptureSize(vw, vh, &w, &h);
  const auto fillAll = [&] { std::fill(thumbnail, thumbnail + kThumbnailWidth * kThumbnailHeight, fill); };
  // A picture without pixels (a view of extreme shape) is no surface to make.
  if (w < 1 || h < 1) {
    fillAll();
    return;
  }
  // The capture surfaces are kept between calls and made anew only when the picture size changes.
  if (driver->HasCaptureSurfaces()) {
    int32_t cw = 0;
    int32_t ch = 0;
    driver->GetCaptureSize(&cw, &ch);
    if (cw != w || ch != h) {
      driver->ReleaseCaptureSurfaces();
      driver->CreateCaptureSurfaces(w, h, 3);
    }
  } else {
    driver->CreateCaptureSurfaces(w, h, 3);
  }
  CaptureLock lock{0, nullptr};
  driver->LockCapture(&lock, vx, vy, vw, vh);
  if (lock.pixels == nullptr) {
    fillAll();
    return;
  }
  const auto* source = static_cast<const uint16_t*>(lock.pixels);
  // The pitch is in bytes and the pixels have two each; rows may be padded, so the source advances
  // by pitch, not by width.
  const int32_t sourcePitch = lock.pitch / 2;
  // Fewer rows than the thumbnail means the width is the full 256, so whole rows are copied. With
  // 115 rows, 14 filled rows lie above and 15 below.
  if (h < kThumbnailHeight) {
    const int32_t y0 = (kThumbnailHeight - h) / 2;
    std::fill(thumbnail, thumbnail + y0 * kThumbnailWidth, fill);
    for (int32_t row = 0; row < h; ++row) {
      std::copy(source + row * sourcePitch, source + row * sourcePitch + kThumbnailWidth,
                thumbnail + (y0 + row) * kThumbnailWidth);
    }
    std::fill(thumbnail + (y0 + h) * kThumbnailWidth, thumbnail + kThumbnailHeight * kThumbnailWidth, fill);
  } else {
    const int32_t x0 = (kThumbnailWidth - w) / 2;
    for (int32_t row = 0; row < kThumbnailHeight; ++row) {
      uint16_t* out = thumbnail + row * kThumbnailWidth;
      std::fill(out, out + x0, fill);
      std::copy(source + row * sourcePitch, source + row * sourcePitch + w, out + x0);
      std::fill(out + x0 + w, out + kThumbnailWidth, fill);
    }
  }
  driver->UnlockCapture();
}
