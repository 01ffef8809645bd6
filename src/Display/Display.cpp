#include "Display/Display.h"

#include "Daxo/Memory/FatalError.h"

#include "Core/Preferences.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Display/SDungeonView.h"
#include "Game/SGame.h"

namespace {

std::unique_ptr<DisplayDriver> CreatePlatformDriver(Display* display) {
  return std::make_unique<DisplayDriverGL>(display);
}

}  // namespace

Display::Display(SGame* owner, DriverFactory factory) : game(owner) {
  driver = factory != nullptr ? factory(this) : CreatePlatformDriver(this);
  sharper2D = owner != nullptr && owner->preferences.sharper2D;
  if (owner != nullptr) camera.SetViewWidth(owner->preferences.extraViewSize);
}

Display::~Display() {
  ReleaseDevice();
  driver.reset();
}

void Display::AttachWindow(MainWindow* window, int32_t width, int32_t height) {
  if (driver->HasDevice()) FATAL_ERROR("Display/Display", 72);
  camera.SetNearDepths(game != nullptr ? game->screenLayoutCode : 0);
  driver->CreateDevice(window);
  ClientSize client{0, 0};
  driver->GetClientSize(&client);
  clientWidth = client.width;
  clientHeight = client.height;
  logicalWidth = width;
  logicalHeight = height;
  const float scaleH = float(clientHeight) / float(logicalHeight);
  const float scaleW = float(clientWidth) / float(logicalWidth);
  if (float(clientWidth) >= float(logicalWidth) * scaleH) {
    scale = scaleH;
    offsetX = (float(clientWidth) - float(logicalWidth) * scaleH) * 0.5f;
    offsetY = 0.0f;
  } else {
    scale = scaleW;
    offsetX = 0.0f;
    offsetY = (float(clientHeight) - float(logicalHeight) * scaleW) * 0.5f;
  }
  driver->ResetViewport();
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

void Display::UpdateViewRect() {
  if (dungeonView == nullptr) return;
  ViewCamera::MapViewRect(dungeonView->viewX, dungeonView->viewY, dungeonView->viewWidth,
                          dungeonView->viewHeight, scale, offsetX, offsetY, viewRect);
}
