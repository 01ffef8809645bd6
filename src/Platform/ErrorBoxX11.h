#pragma once

namespace Platform {

// A plain error box drawn with the X server's own "fixed" font: the fallback when SDL's box cannot be
// shown (SDL's X11 box needs core fonts that many desktops and X servers lack).
class ErrorBoxX11 {
 public:
  // Blocks until the user closes the box (OK, Return, Escape, Space or the window's close button);
  // false at once when no X display or font can be opened.
  static bool Show(const char* caption, const char* text);
};

}  // namespace Platform
