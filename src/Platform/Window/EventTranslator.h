#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Window/WindowEvent.h"

union SDL_Event;
struct SDL_Window;

namespace Platform {

// Turns SDL's events into the game window's typed events.
class EventTranslator {
 public:
  // A key as the game's window procedure sees it.
  struct Key {
    int32_t virtualKey;  // 0 for a key the game has no code for
    int32_t scanCode;
    bool extended;
  };

  // Appends the events that one SDL event makes (none, one, or one per typed character).
  // Pointer positions are scaled from window points to the pixels of `window`'s drawable.
  void Translate(const SDL_Event& event, SDL_Window* window, std::vector<WindowEvent>& out);

  // The virtual key of an SDL key: letters by the keyboard layout (as Windows gives them), every other
  // key by its place. Shift, Ctrl and Alt come as the generic codes, told apart by scan code and the
  // extended flag as Windows does; the keypad gives the navigation keys while Num Lock is off.
  static Key KeyOf(int32_t scancode, int32_t keycode, uint16_t modifiers);

  // Appends the code points of UTF-8 text; malformed bytes are dropped.
  static void DecodeUtf8(const char* text, std::vector<uint32_t>& out);

 private:
  bool leftHeld_ = false;
};

}  // namespace Platform
