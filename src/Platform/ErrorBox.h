#pragma once

namespace Platform {

// The fatal report's box: an SDL message box when a display is there, else under X a plain box of
// its own (ErrorBoxX11).
class ErrorBox {
 public:
  // Blocks until the user closes the box; returns at once without a display.
  static void Show(const char* caption, const char* text);
  // On the reporting thread before the box: a game in exclusive full screen (Daxo::useErrorDesktop)
  // leaves it, so that the box shows over the desktop where the player sees it.
  static void MakeRoom();
  // Makes it the engine's fatal box; each program runs this first.
  static void Register();
};

}  // namespace Platform
