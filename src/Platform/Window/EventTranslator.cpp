/*
 * Converts SDL events into window events that follow Windows conventions. Translate switches on
 * the event type, using KeyOf for keys, DecodeUtf8 for typed text and ScalePointer for positions,
 * and appends the results in the order the game should see them. Typed characters come from two
 * sources: text events, and the few keys that produce control characters. The only state kept
 * between calls is whether the left button is held, which mouse events update and wheel events
 * read, so one translator should see the events in order.
 */
#include "Platform/Window/EventTranslator.h"

#include <SDL.h>

#include <cmath>

#include "Platform/Window/VirtualKey.h"

namespace Platform {

namespace {

namespace VK = VirtualKey;

// Window points to drawable pixels (they differ on high-density displays).
void ScalePointer(SDL_Window* window, int32_t x, int32_t y, WindowEvent& out) {
  // The unscaled position stands when there is no window or it reports an empty size.
  out.x = x;
  out.y = y;
  if (window == nullptr) return;
  int w = 0;
  int h = 0;
  int dw = 0;
  int dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // With a window 800 wide and a drawable 1600 wide, x = 100 becomes 200. The product is taken in
  // 64 bits so that it cannot overflow before the division.
  if (w > 0 && h > 0 && (dw != w || dh != h)) {
    out.x = int32_t(int64_t(x) * dw / w);
    out.y = int32_t(int64_t(y) * dh / h);
  }
}

// The scancode must lie from SDL_SCANCODE_KP_1 to SDL_SCANCODE_KP_0, as KeyOf checks; it indexes
// the tables without another test. SDL numbers the keypad 1 to 9 and then 0, so KP_1 is index 0
// and KP_0 is index 9, which is why the zero key's entry comes last in both tables.
int32_t KeypadKey(int32_t scancode, bool numLock) {
  static const int32_t kDigits[10] = {VK::kNumpad0 + 1, VK::kNumpad0 + 2, VK::kNumpad0 + 3, VK::kNumpad0 + 4,
                                      VK::kNumpad0 + 5, VK::kNumpad0 + 6, VK::kNumpad0 + 7, VK::kNumpad0 + 8,
                                      VK::kNumpad0 + 9, VK::kNumpad0};
  static const int32_t kNavigation[10] = {VK::kEnd,   VK::kDown, VK::kNext, VK::kLeft,  VK::kClear,
                                          VK::kRight, VK::kHome, VK::kUp,   VK::kPrior, VK::kInsert};
  const int32_t i = scancode - SDL_SCANCODE_KP_1;
  return numLock ? kDigits[i] : kNavigation[i];
}

}  // namespace

// Tries the layout's letter first, then the runs of consecutive scancodes, then single keys. The
// scan code is filled in only for Shift, Ctrl and Alt and is 0 for the others.
EventTranslator::Key EventTranslator::KeyOf(int32_t scancode, int32_t keycode, uint16_t modifiers) {
  // The layout decides here: on a French keyboard the key in the place of Q has the keycode 'a'
  // and gives 'A'.
  if (keycode >= 'a' && keycode <= 'z') return {'A' + (keycode - 'a'), 0, false};
  // Reached when the layout gives no Latin letter, as with a Cyrillic one; the key's place then
  // decides, so shortcuts still work.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return {'A' + (scancode - SDL_SCANCODE_A), 0, false};
  // SDL puts 0 after 9, so the digit 0 is outside this run and has its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return {'1' + (scancode - SDL_SCANCODE_1), 0, false};
  // F1 to F12 and F13 to F24 are two separate runs in SDL's numbering, hence two ranges.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return {VK::kF1 + (scancode - SDL_SCANCODE_F1), 0, false};
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return {VK::kF13 + (scancode - SDL_SCANCODE_F13), 0, false};
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0)
    return {KeypadKey(scancode, (modifiers & KMOD_NUM) != 0), 0, false};
  switch (scancode) {
    case SDL_SCANCODE_0:
      return {'0', 0, false};
    case SDL_SCANCODE_RETURN:
      return {VK::kReturn, 0, false};
    case SDL_SCANCODE_ESCAPE:
      return {VK::kEscape, 0, false};
    case SDL_SCANCODE_BACKSPACE:
      return {VK::kBack, 0, false};
    case SDL_SCANCODE_TAB:
      return {VK::kTab, 0, false};
    case SDL_SCANCODE_SPACE:
      return {VK::kSpace, 0, false};
    case SDL_SCANCODE_MINUS:
      return {VK::kOemMinus, 0, false};
    case SDL_SCANCODE_EQUALS:
      return {VK::kOemPlus, 0, false};
    case SDL_SCANCODE_LEFTBRACKET:
      return {VK::kOem4, 0, false};
    case SDL_SCANCODE_RIGHTBRACKET:
      return {VK::kOem6, 0, false};
    // Two SDL scancodes for the key in this place, which differs between US and other keyboards,
    // share one virtual key.
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return {VK::kOem5, 0, false};
    case SDL_SCANCODE_SEMICOLON:
      return {VK::kOem1, 0, false};
    case SDL_SCANCODE_APOSTROPHE:
      return {VK::kOem7, 0, false};
    case SDL_SCANCODE_GRAVE:
      return {VK::kOem3, 0, false};
    case SDL_SCANCODE_COMMA:
      return {VK::kOemComma, 0, false};
    case SDL_SCANCODE_PERIOD:
      return {VK::kOemPeriod, 0, false};
    case SDL_SCANCODE_SLASH:
      return {VK::kOem2, 0, false};
    case SDL_SCANCODE_NONUSBACKSLASH:
      return {VK::kOem102, 0, false};
    case SDL_SCANCODE_CAPSLOCK:
      return {VK::kCapital, 0, false};
    case SDL_SCANCODE_PRINTSCREEN:
      return {VK::kSnapshot, 0, true};
    case SDL_SCANCODE_SCROLLLOCK:
      return {VK::kScroll, 0, false};
    case SDL_SCANCODE_PAUSE:
      return {VK::kPause, 0, false};
    // The separate navigation keys set the extended flag. The keypad gives the same virtual keys
    // without it while Num Lock is off, so the flag is what tells the two groups apart.
    case SDL_SCANCODE_INSERT:
      return {VK::kInsert, 0, true};
    case SDL_SCANCODE_HOME:
      return {VK::kHome, 0, true};
    case SDL_SCANCODE_PAGEUP:
      return {VK::kPrior, 0, true};
    case SDL_SCANCODE_DELETE:
      return {VK::kDelete, 0, true};
    case SDL_SCANCODE_END:
      return {VK::kEnd, 0, true};
    case SDL_SCANCODE_PAGEDOWN:
      return {VK::kNext, 0, true};
    case SDL_SCANCODE_RIGHT:
      return {VK::kRight, 0, true};
    case SDL_SCANCODE_LEFT:
      return {VK::kLeft, 0, true};
    case SDL_SCANCODE_DOWN:
      return {VK::kDown, 0, true};
    case SDL_SCANCODE_UP:
      return {VK::kUp, 0, true};
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return {VK::kNumLock, 0, true};
    case SDL_SCANCODE_KP_DIVIDE:
      return {VK::kDivide, 0, true};
    case SDL_SCANCODE_KP_MULTIPLY:
      return {VK::kMultiply, 0, false};
    case SDL_SCANCODE_KP_MINUS:
      return {VK::kSubtract, 0, false};
    case SDL_SCANCODE_KP_PLUS:
      return {VK::kAdd, 0, false};
    // The same virtual key as the main Return; only the extended flag differs. Translate therefore
    // types a character for both.
    case SDL_SCANCODE_KP_ENTER:
      return {VK::kReturn, 0, true};
    // Follows Num Lock as KeypadKey does, but stands outside the run of keypad digits.
    case SDL_SCANCODE_KP_PERIOD:
      return {(modifiers & KMOD_NUM) != 0 ? VK::kDecimal : VK::kDelete, 0, false};
    case SDL_SCANCODE_APPLICATION:
      return {VK::kApps, 0, true};
    case SDL_SCANCODE_LCTRL:
      return {VK::kControl, 0x1D, false};
    case SDL_SCANCODE_RCTRL:
      return {VK::kControl, 0x1D, true};
    // Neither Shift key is extended, so the scan code alone separates left from right. For Ctrl
    // and Alt it is the other way round: the scan code is shared and the flag differs.
    case SDL_SCANCODE_LSHIFT:
      return {VK::kShift, VK::kScanLeftShift, false};
    case SDL_SCANCODE_RSHIFT:
      return {VK::kShift, VK::kScanRightShift, false};
    case SDL_SCANCODE_LALT:
      return {VK::kMenu, 0x38, false};
    case SDL_SCANCODE_RALT:
      return {VK::kMenu, 0x38, true};
    case SDL_SCANCODE_LGUI:
      return {VK::kLeftWindows, 0, true};
    case SDL_SCANCODE_RGUI:
      return {VK::kRightWindows, 0, true};
    default:
      // Virtual key 0 makes Translate drop the key press and its release.
      return {0, 0, false};
  }
}

// The text must end with a zero byte. Code points are added to what out already holds. The lead
// byte gives the sequence length, its first value bits and the smallest value that length may
// encode; each continuation byte then adds six bits.
void EventTranslator::DecodeUtf8(const char* text, std::vector<uint32_t>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const uint32_t lead = *p;
    int length = 0;
    uint32_t value = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++p;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
      smallest = 0x10000;
    } else {
      // A stray continuation byte or an impossible lead byte is skipped alone, and decoding
      // resumes at the next one.
      ++p;
      continue;
    }
    int taken = 1;
    // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC, the euro sign. The terminating zero
    // is not a continuation byte, so a sequence cut off by the end of the text stops here without
    // reading past it.
    while (taken < length && (p[taken] & 0xC0) == 0x80) {
      value = (value << 6) | (p[taken] & 0x3F);
      ++taken;
    }
    // A cut sequence, an overlong form, a surrogate or a value past U+10FFFF is dropped.
    if (taken == length && value >= smallest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
      out.push_back(value);
    // Only the bytes that belonged to the sequence are passed over: in E2 41 the lead is dropped
    // and 'A' is still read. The overlong C0 80 has value 0, below 0x80, and both its bytes go.
    p += taken;
  }
}

void EventTranslator::Translate(const SDL_Event& event, SDL_Window* window, std::vector<WindowEvent>& out) {
  WindowEvent e;
  switch (event.type) {
    case SDL_QUIT:
      e.kind = WindowEvent::Kind::kQuit;
      out.push_back(e);
      return;

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          e.kind = WindowEvent::Kind::kSize;
          // The size event does not say whether the window is maximized, so the window's flags are
          // asked; without a window it counts as restored.
          e.sizeType = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0
                           ? WindowEvent::kMaximized
                           : WindowEvent::kRestored;
          e.width = event.window.data1;
          e.height = event.window.data2;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          e.kind = WindowEvent::Kind::kSize;
          e.sizeType = WindowEvent::kMinimized;
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          // These SDL events carry no size, so it is read from the window; without one it is
          // reported as 0 by 0.
          int w = 0;
          int h = 0;
          if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
          e.kind = WindowEvent::Kind::kSize;
          e.sizeType = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? WindowEvent::kMaximized
                                                                       : WindowEvent::kRestored;
          e.width = w;
          e.height = h;
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          e.kind = WindowEvent::Kind::kActivate;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e.kind = WindowEvent::Kind::kDeactivate;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          e.kind = WindowEvent::Kind::kPaint;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          e.kind = WindowEvent::Kind::kClose;
          break;
        default:
          return;
      }
      out.push_back(e);
      return;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& keysym = event.key.keysym;
      const Key key = KeyOf(keysym.scancode, keysym.sym, keysym.mod);
      // Returning here also keeps an unknown key from reaching the character step below.
      if (key.virtualKey == 0) return;
      const bool down = event.type == SDL_KEYDOWN;
      e.altDown = (keysym.mod & KMOD_ALT) != 0;
      e.ctrlDown = (keysym.mod & KMOD_CTRL) != 0;
      // Windows makes system-key messages of keys held with Alt and of F10.
      const bool system = e.altDown || key.virtualKey == VirtualKey::kF10;
      if (down) {
        e.kind = system ? WindowEvent::Kind::kSysKeyDown : WindowEvent::Kind::kKeyDown;
      } else {
        e.kind = system ? WindowEvent::Kind::kSysKeyUp : WindowEvent::Kind::kKeyUp;
      }
      e.virtualKey = key.virtualKey;
      e.scanCode = key.scanCode;
      e.extended = key.extended;
      e.repeat = event.key.repeat != 0;
      // The key event goes in before the character it types, as on Windows. A repeated key down
      // passes through here again and types its character again.
      out.push_back(e);
      // The keys that type a control character do so as on Windows; SDL's text events carry none.
      if (down && !e.altDown) {
        uint32_t character = 0;
        switch (key.virtualKey) {
          case VirtualKey::kReturn:
            // Ctrl turns Return from carriage return into line feed, and Backspace from 8 into
            // 127.
            character = e.ctrlDown ? 10 : 13;
            break;
          case VirtualKey::kBack:
            character = e.ctrlDown ? 127 : 8;
            break;
          case VirtualKey::kTab:
            character = 9;
            break;
          case VirtualKey::kEscape:
            character = 27;
            break;
          default:
            break;
        }
        if (character != 0) {
          WindowEvent c;
          c.kind = WindowEvent::Kind::kChar;
          c.character = character;
          out.push_back(c);
        }
      }
      return;
    }

    case SDL_TEXTINPUT: {
      std::vector<uint32_t> codePoints;
      DecodeUtf8(event.text.text, codePoints);
      // Each code point makes one event, even above U+FFFF; it is not split into a surrogate pair.
      for (uint32_t codePoint : codePoints) {
        WindowEvent c;
        c.kind = WindowEvent::Kind::kChar;
        c.character = codePoint;
        out.push_back(c);
      }
      return;
    }

    case SDL_MOUSEMOTION:
      // Taken from the motion's own button state, so a press or release that was not seen is
      // corrected by the next movement.
      leftHeld_ = (event.motion.state & SDL_BUTTON_LMASK) != 0;
      e.kind = WindowEvent::Kind::kMouseMove;
      e.leftHeld = leftHeld_;
      ScalePointer(window, event.motion.x, event.motion.y, e);
      out.push_back(e);
      return;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Windows counts clicks in pairs: the second press is the double click, a third starts anew.
      const bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
      if (event.button.button == SDL_BUTTON_LEFT) {
        leftHeld_ = down;
        e.kind =
            !down ? WindowEvent::Kind::kLeftButtonUp
                  : (doubleClick ? WindowEvent::Kind::kLeftDoubleClick : WindowEvent::Kind::kLeftButtonDown);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        e.kind = !down ? WindowEvent::Kind::kRightButtonUp
                       : (doubleClick ? WindowEvent::Kind::kRightDoubleClick
                                      : WindowEvent::Kind::kRightButtonDown);
      } else {
        // Other buttons make no event and leave leftHeld_ as it was.
        return;
      }
      e.leftHeld = leftHeld_;
      ScalePointer(window, event.button.x, event.button.y, e);
      out.push_back(e);
      return;
    }

    case SDL_MOUSEWHEEL: {
      // One notch is 120 units, so a precise movement of 0.5 gives 60. When that rounds to zero
      // the whole-notch count is tried, and if both are zero there is nothing to report.
      int32_t delta = int32_t(std::lround(double(event.wheel.preciseY) * 120.0));
      if (delta == 0) delta = event.wheel.y * 120;
      if (delta == 0) return;
      // A flipped direction means the system has reversed the values, so the sign is turned back.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      e.kind = WindowEvent::Kind::kMouseWheel;
      e.wheelDelta = delta;
      e.leftHeld = leftHeld_;
      ScalePointer(window, event.wheel.mouseX, event.wheel.mouseY, e);
      out.push_back(e);
      return;
    }

    default:
      return;
  }
}

}  // namespace Platform
