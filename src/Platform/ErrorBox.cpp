#include "Platform/ErrorBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "Daxo/Memory/FatalBox.h"
#include "Daxo/Memory/FatalError.h"
#include "Platform/ErrorBoxX11.h"
#include "Platform/Window/Window.h"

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
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0) return;
  // SDL's X11 box needs core fonts that are often not installed, and its fallback a helper program:
  // under X the box is drawn with the server's own font instead. Without X the report stays in the
  // log and on stderr.
  if (std::getenv("DISPLAY") != nullptr) ErrorBoxX11::Show(caption, text);
}

void ErrorBox::MakeRoom() {
  if (Daxo::useErrorDesktop) Window::StepAsideForFatalBox();
}

void ErrorBox::Register() {
  Daxo::SetFatalBox(&ErrorBox::Show);
  Daxo::SetFatalBoxPreparation(&ErrorBox::MakeRoom);
}

}  // namespace Platform
