#include "Platform/ErrorBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "Daxo/Memory/FatalBox.h"

namespace Platform {

namespace {

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

void ErrorBox::Show(const char* caption, const char* text) {
  if (!DisplayAvailable()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

void ErrorBox::Register() {
  Daxo::SetFatalBox(&ErrorBox::Show);
}

}  // namespace Platform
