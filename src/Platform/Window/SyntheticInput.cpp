/*
 * Plays keyboard, text, mouse and close input by pushing events onto SDL's queue, where the
 * program's event loop finds them like real ones. Held modifiers and mouse buttons are remembered
 * between calls and stamped on later events, so each press needs its matching release. Pointer
 * positions are in window points, before any scaling.
 */
#include "Platform/Window/SyntheticInput.h"

#include <SDL.h>

namespace Platform {

namespace {

// The modifier bit a key holds while it is down; 0 for other keys.
uint16_t ModifierOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
      return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
      return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
      return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
      return KMOD_RCTRL;
    case SDL_SCANCODE_LALT:
      return KMOD_LALT;
    case SDL_SCANCODE_RALT:
      return KMOD_RALT;
    case SDL_SCANCODE_LGUI:
      return KMOD_LGUI;
    case SDL_SCANCODE_RGUI:
      return KMOD_RGUI;
    default:
      return 0;
  }
}

}  // namespace

bool SyntheticInput::IsKeyName(const std::string& name) {
  return SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}

bool SyntheticInput::Key(const std::string& name, bool down) {
  // Names are SDL's own, such as "Left Shift". An unknown name changes no state and pushes
  // nothing.
  const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  const uint16_t modifier = ModifierOf(scancode);
  // Updated before the event is filled in, so a modifier's own press already carries its bit and
  // its release no longer does.
  if (down) {
    modifiers_ |= modifier;
  } else {
    modifiers_ &= uint16_t(~modifier);
  }
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers_;
  // SDL copies the event into its queue, so a local one is enough.
  SDL_PushEvent(&event);
  return true;
}

void SyntheticInput::Text(const std::string& utf8) {
  // A text event holds a few bytes: longer text goes in several, never splitting a character.
  constexpr size_t kRoom = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
  size_t at = 0;
  while (at < utf8.size()) {
    // If a three-byte character starts at byte 30 and the room ends at 31, the end moves back to
    // 30 and the next event begins with that character. Stopping at at + 1 guarantees progress on
    // malformed text.
    size_t end = at + kRoom < utf8.size() ? at + kRoom : utf8.size();
    while (end > at + 1 && end < utf8.size() && (uint8_t(utf8[end]) & 0xC0) == 0x80) --end;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    utf8.copy(event.text.text, end - at, at);
    SDL_PushEvent(&event);
    at = end;
  }
}

void SyntheticInput::Move(int32_t x, int32_t y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  // Lets a move between a press and a release read as a drag.
  event.motion.state = buttons_;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void SyntheticInput::Button(uint8_t button, bool down, int32_t x, int32_t y, uint8_t clicks) {
  if (down) {
    buttons_ |= SDL_BUTTON(button);
  } else {
    buttons_ &= ~uint32_t(SDL_BUTTON(button));
  }
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The count is the caller's: a press with 2 becomes a double click in EventTranslator.
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void SyntheticInput::Wheel(int32_t x, int32_t y, int32_t notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  // EventTranslator reads the precise value first, so both are set; -2 notches become -240.
  event.wheel.preciseY = float(notches);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  SDL_PushEvent(&event);
}

void SyntheticInput::Close() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // Asks the window to close, which is translated separately from SDL_QUIT.
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

}  // namespace Platform
