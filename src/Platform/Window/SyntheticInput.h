#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Input made by a program instead of a person: events put into SDL's queue as the keyboard and the
// mouse would, so that the window's next drain translates and hands them on like real ones. The
// offscreen game driver plays its scripts with it. Positions are window points; the events name no
// window, which every window takes as its own.
class SyntheticInput {
 public:
  enum Button : uint8_t { kLeft = 1, kRight = 3 };

  // True for a key name SDL knows ("Return", "Escape", "Left Ctrl", "PageUp", "F5", "A", ...; case
  // does not matter).
  static bool IsKeyName(const std::string& name);

  // A key goes down or up; false for an unknown name. Shift, Ctrl, Alt and the system keys held down
  // stay in the modifiers of the keys that follow until they go up.
  bool Key(const std::string& name, bool down);
  // Typed text (UTF-8), as the text events of an input method bring it.
  void Text(const std::string& utf8);
  void Move(int32_t x, int32_t y);
  // `clicks` counts the presses of a multiple click: 2 on the second press of a double click.
  void Button(uint8_t button, bool down, int32_t x, int32_t y, uint8_t clicks = 1);
  // Whole notches, positive away from the user.
  void Wheel(int32_t x, int32_t y, int32_t notches);
  // The user asks the window to close (its close box).
  static void Close();

 private:
  uint16_t modifiers_ = 0;
  uint32_t buttons_ = 0;
};

}  // namespace Platform
