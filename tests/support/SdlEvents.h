#pragma once

#include <SDL.h>

#include <cstdint>

namespace OrvaneTest {

// SDL input events as the devices deliver them, for the tests of the event path.
inline SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod,
                          bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event ButtonEvent(uint32_t type, uint8_t button, uint8_t clicks, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace OrvaneTest
