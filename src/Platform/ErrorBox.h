#pragma once

namespace Platform {

// The fatal report's box: an SDL message box when a display is there, else under X a plain box of
// its own (ErrorBoxX11).
class ErrorBox {
 public:
  // Blocks until the user closes the box; returns at once without a display.
  static void Show(const char* caption, const char* text);
  // Makes it the engine's fatal box; each program runs this first.
  static void Register();
};

}  // namespace Platform
