#pragma once

#include <cstdint>

namespace Platform {

// One input or window event of the game window, in the terms of the game's window procedure: keys are
// Windows virtual-key codes, pointer positions are client pixels (what the display draws into).
struct WindowEvent {
  enum class Kind : uint8_t {
    kSize,              // width, height, sizeType
    kActivate,          // the window got the keyboard focus
    kDeactivate,        // the window lost it
    kEnterSizeMove,     // a modal move or size loop starts (SDL reports none on Linux)
    kExitSizeMove,      //   ... and ends
    kEnterMenuLoop,     // a modal menu loop starts (the game has no menu)
    kExitMenuLoop,      //   ... and ends
    kPaint,             // the window's contents were lost and want drawing
    kClose,             // the user asks the window to close
    kKeyDown,           // virtualKey, scanCode, extended, repeat, altDown, ctrlDown
    kSysKeyDown,        // the same, for a key held with Alt and for F10
    kKeyUp,             // virtualKey, scanCode, extended, altDown, ctrlDown
    kSysKeyUp,          // the same, for a key released with Alt and for F10
    kChar,              // character: one typed Unicode code point
    kMouseMove,         // x, y, leftHeld
    kLeftButtonDown,    // x, y
    kLeftButtonUp,      // x, y
    kLeftDoubleClick,   // x, y: the second press of a double click
    kRightButtonDown,   // x, y
    kRightDoubleClick,  // x, y
    kRightButtonUp,     // x, y
    kMouseWheel,        // x, y, wheelDelta (120 a notch, positive away from the user), leftHeld
    kQuit,              // the quit request that ends the main loop
  };

  // sizeType values.
  enum : int32_t { kRestored = 0, kMinimized = 1, kMaximized = 2 };

  Kind kind = Kind::kPaint;
  int32_t sizeType = kRestored;
  int32_t width = 0;
  int32_t height = 0;
  int32_t virtualKey = 0;
  int32_t scanCode = 0;   // the PC scan code, where it tells the two Shift keys apart
  bool extended = false;  // the right Ctrl and Alt keys, the navigation block, the keypad's Enter and '/'
  bool repeat = false;
  bool altDown = false;
  bool ctrlDown = false;
  uint32_t character = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool leftHeld = false;
  int32_t wheelDelta = 0;
};

}  // namespace Platform
