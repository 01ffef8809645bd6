#pragma once

namespace Platform {

// The fatal report's box: an SDL message box when a display is there, always a line on stderr.
class ErrorBox {
 public:
  // Blocks until the user closes the box; returns at once without a display.
  static void Show(const char* caption, const char* text);
  // The report's line on stderr, as the log keeps it.
  static void WriteLine(const char* message, const char* detail);
};

}  // namespace Platform
