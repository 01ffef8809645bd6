/*
 * Checks how SDL events become window events modelled on Windows messages: virtual keys,
 * characters, mouse buttons, the wheel and window changes. Most tests fill in an SDL_Event by hand
 * and pass it to an EventTranslator, which appends no event, one or several to a list. The
 * translator remembers the left button between calls, so the order of events matters within a test
 * that shares one translator. The last test sends events through SDL's own queue and a Window
 * instead.
 */
#include "Platform/Window/EventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Platform/Window/VirtualKey.h"
#include "Platform/Window/Window.h"
#include "support/SdlEvents.h"

namespace {

namespace VK = Platform::VirtualKey;
using Kind = Platform::WindowEvent::Kind;
using Platform::EventTranslator;
using Platform::WindowEvent;

using OrvaneTest::ButtonEvent;
using OrvaneTest::KeyEvent;

// The list is new for each call, so a size checked by a test counts what this one event produced.
std::vector<WindowEvent> Translate(EventTranslator& translator, const SDL_Event& event) {
  std::vector<WindowEvent> out;
  translator.Translate(event, nullptr, out);
  return out;
}

// KeyOf needs no translator and keeps no state: the first three columns go in, the last three are
// expected back.
TEST(EventTranslatorTest, KeysBecomeWindowsVirtualKeys) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t mod;
    int32_t virtualKey;
    int32_t scanCode;
    bool extended;
  };
  // A letter's keycode decides, and its scancode steps in when the keycode is unknown, as in the Z
  // row. Only the modifiers carry a scan code here: the two Shifts differ by it, while left and
  // right Ctrl share 0x1D and differ by the extended flag, as the two Alts do with 0x38. The flag
  // also separates the Up arrow from keypad 8 with Num Lock off. A key without a counterpart, such
  // as mute, gives virtual key 0.
  const Case cases[] = {
      {SDL_SCANCODE_W, SDLK_w, KMOD_NONE, 'W', 0, false},
      // Letters follow the layout: the key in Q's place types 'a' on AZERTY and is VK 'A'.
      {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 'A', 0, false},
      {SDL_SCANCODE_Z, SDLK_UNKNOWN, KMOD_NONE, 'Z', 0, false},
      {SDL_SCANCODE_1, SDLK_1, KMOD_NONE, '1', 0, false},
      {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, '0', 0, false},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, VK::kF1, 0, false},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 0x7B, 0, false},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, VK::kReturn, 0, false},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, VK::kReturn, 0, true},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, VK::kEscape, 0, false},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, VK::kBack, 0, false},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, VK::kTab, 0, false},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, VK::kSpace, 0, false},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, VK::kPrior, 0, true},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, VK::kNext, 0, true},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, VK::kLeft, 0, true},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, VK::kUp, 0, true},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, VK::kOem1, 0, false},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, VK::kOem7, 0, false},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, VK::kOem3, 0, false},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, VK::kOem4, 0, false},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, VK::kOem2, 0, false},
      // The keypad gives digits with Num Lock on and the navigation keys with it off.
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, VK::kNumpad0 + 8, 0, false},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, VK::kUp, 0, false},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, VK::kNumpad0, 0, false},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, VK::kDelete, 0, false},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, VK::kDivide, 0, true},
      // Both sides of the modifiers: the generic code, told apart as Windows tells them apart.
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, VK::kShift, VK::kScanLeftShift, false},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, VK::kShift, VK::kScanRightShift, false},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, VK::kControl, 0x1D, false},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, VK::kControl, 0x1D, true},
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, VK::kMenu, 0x38, false},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, VK::kMenu, 0x38, true},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, KMOD_NONE, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Puts SDL's key name into a failure message. The two rows for keypad 8 share a name, so there
    // the expected virtual key tells which one failed.
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    const EventTranslator::Key key = EventTranslator::KeyOf(c.scancode, c.keycode, c.mod);
    EXPECT_EQ(key.virtualKey, c.virtualKey);
    EXPECT_EQ(key.scanCode, c.scanCode);
    EXPECT_EQ(key.extended, c.extended);
  }
}

TEST(EventTranslatorTest, KeyMessagesAsWindowsSendsThem) {
  EventTranslator t;
  auto e = Translate(t, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_NONE));
  // A letter key gives only its key event; the character arrives separately as SDL_TEXTINPUT.
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kKeyDown);
  EXPECT_EQ(e[0].virtualKey, 'W');
  EXPECT_FALSE(e[0].repeat);

  e = Translate(t, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_NONE, true));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(e[0].repeat);

  // Held with Alt, and F10 alone, are system keys.
  e = Translate(t, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kSysKeyDown);
  EXPECT_TRUE(e[0].altDown);
  // F10 is a system key even without Alt, so the kind alone does not tell whether Alt is down;
  // altDown does.
  e = Translate(t, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kSysKeyDown);
  EXPECT_FALSE(e[0].altDown);
  // Letting go of Alt is itself a system key event; the modifiers passed in still include Alt
  // here.
  e = Translate(t, KeyEvent(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kSysKeyUp);
  // Ctrl, unlike Alt, leaves the event an ordinary key event and only sets its flag.
  e = Translate(t, KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kKeyUp);
  EXPECT_TRUE(e[0].ctrlDown);
}

TEST(EventTranslatorTest, ControlKeysTypeTheirCharacters) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t mod;
    uint32_t character;  // 0: none
  };
  // SDL sends no text for these control keys, so the translator adds the character itself: Enter
  // gives 13, Ctrl with Enter 10, and Alt with Enter none. The letter A must give none either,
  // since SDL_TEXTINPUT brings it and it would otherwise be typed twice.
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 13},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, 10},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 0},
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    EventTranslator t;
    const auto e = Translate(t, KeyEvent(SDL_KEYDOWN, c.scancode, c.keycode, c.mod));
    // The character follows its key event, so a row that types something yields two events and the
    // character is at index 1.
    ASSERT_EQ(e.size(), c.character != 0 ? 2u : 1u);
    if (c.character != 0) {
      EXPECT_EQ(e[1].kind, Kind::kChar);
      EXPECT_EQ(e[1].character, c.character);
    }
    // Releasing types nothing.
    EXPECT_EQ(Translate(t, KeyEvent(SDL_KEYUP, c.scancode, c.keycode, c.mod)).size(), 1u);
  }
}

TEST(EventTranslatorTest, TextBecomesCodePoints) {
  EventTranslator t;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // UTF-8 sequences of one, two, three and four bytes, each giving one character event. For the
  // second, C3 A9 keeps the bits 0x03 and 0x29, and 0x03 * 64 + 0x29 is 0xE9.
  std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  const auto out = Translate(t, e);
  ASSERT_EQ(out.size(), 4u);
  const uint32_t expected[] = {'a', 0xE9, 0x20AC, 0x1F600};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].kind, Kind::kChar);
    EXPECT_EQ(out[i].character, expected[i]);
  }

  // Malformed bytes are dropped, the rest kept.
  std::vector<uint32_t> points;
  // In order: a lead byte cut short by y, which must itself survive; an overlong form (C0 AF); a
  // surrogate (ED A0 80); a value above 0x10FFFF (F4 90 80 80); a stray continuation byte; and a
  // sequence cut off by the end of the text.
  EventTranslator::DecodeUtf8(
      "x\xC3"
      "y\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\x80z\xE2\x82",
      points);
  EXPECT_EQ(points, (std::vector<uint32_t>{'x', 'y', 'z'}));
}

TEST(EventTranslatorTest, ButtonsPairClicksIntoDoubleClicks) {
  EventTranslator t;
  // SDL keeps counting quick clicks as 1, 2, 3, 4, while Windows knows only pairs. Odd counts are
  // therefore plain presses and even ones double clicks, so a third quick click starts a new pair.
  const Kind expected[] = {Kind::kLeftButtonDown, Kind::kLeftDoubleClick, Kind::kLeftButtonDown,
                           Kind::kLeftDoubleClick};
  for (uint8_t clicks = 1; clicks <= 4; ++clicks) {
    auto e = Translate(t, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, clicks, 10, 20));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, expected[clicks - 1]) << int(clicks);
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, 20);
    // A release is the same event whatever the click count.
    e = Translate(t, ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, clicks, 10, 20));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, Kind::kLeftButtonUp);
  }
  EXPECT_EQ(Translate(t, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0))[0].kind,
            Kind::kRightButtonDown);
  EXPECT_EQ(Translate(t, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 0, 0))[0].kind,
            Kind::kRightDoubleClick);
  EXPECT_EQ(Translate(t, ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 0, 0))[0].kind,
            Kind::kRightButtonUp);
  // The middle button has no event of its own and yields nothing.
  EXPECT_TRUE(Translate(t, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 0, 0)).empty());
}

TEST(EventTranslatorTest, WheelAndMotionCarryPositionAndLeftButton) {
  EventTranslator t;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.mouseX = 300;
  wheel.wheel.mouseY = 200;
  auto e = Translate(t, wheel);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kMouseWheel);
  // One notch is 120, the Windows wheel unit, so the values below follow as -0.25 * 120 = -30 and
  // -2 * 120 = -240.
  EXPECT_EQ(e[0].wheelDelta, 120);
  EXPECT_EQ(e[0].x, 300);
  EXPECT_EQ(e[0].y, 200);
  EXPECT_FALSE(e[0].leftHeld);

  // A flipped wheel reports the other way round; a fine-grained one a part of a notch.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(Translate(t, wheel)[0].wheelDelta, -120);
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // SDL's whole-notch count stays 0 during a fine movement, so the delta has to come from
  // preciseY.
  wheel.wheel.y = 0;
  wheel.wheel.preciseY = -0.25f;
  EXPECT_EQ(Translate(t, wheel)[0].wheelDelta, -30);
  // No movement gives no event rather than one with a delta of 0.
  wheel.wheel.preciseY = 0.0f;
  EXPECT_TRUE(Translate(t, wheel).empty());

  // The result is not needed: the press is sent so that the translator remembers the left button
  // as held, because an SDL wheel event carries no button state.
  Translate(t, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 5));
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2.0f;
  e = Translate(t, wheel);
  EXPECT_EQ(e[0].wheelDelta, -240);
  EXPECT_TRUE(e[0].leftHeld);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 7;
  motion.motion.y = 9;
  // The press above was never released, yet this move must report the button as up: motion events
  // carry their own button state, and that wins over what the translator remembers.
  motion.motion.state = 0;
  e = Translate(t, motion);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, Kind::kMouseMove);
  EXPECT_FALSE(e[0].leftHeld);
  motion.motion.state = SDL_BUTTON_LMASK;
  EXPECT_TRUE(Translate(t, motion)[0].leftHeld);
}

TEST(EventTranslatorTest, WindowEventsAndQuit) {
  struct Case {
    uint8_t windowEvent;
    Kind kind;
  };
  // A size change and minimizing share one kind and are told apart by sizeType.
  const Case cases[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, Kind::kActivate}, {SDL_WINDOWEVENT_FOCUS_LOST, Kind::kDeactivate},
      {SDL_WINDOWEVENT_EXPOSED, Kind::kPaint},         {SDL_WINDOWEVENT_CLOSE, Kind::kClose},
      {SDL_WINDOWEVENT_SIZE_CHANGED, Kind::kSize},     {SDL_WINDOWEVENT_MINIMIZED, Kind::kSize},
  };
  EventTranslator t;
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.windowEvent;
    // Every row gets the same size, but only the size change is checked for passing it on.
    e.window.data1 = 800;
    e.window.data2 = 600;
    const auto out = Translate(t, e);
    ASSERT_EQ(out.size(), 1u) << int(c.windowEvent);
    EXPECT_EQ(out[0].kind, c.kind);
    if (c.windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED) {
      EXPECT_EQ(out[0].sizeType, WindowEvent::kRestored);
      EXPECT_EQ(out[0].width, 800);
      EXPECT_EQ(out[0].height, 600);
    }
    if (c.windowEvent == SDL_WINDOWEVENT_MINIMIZED) {
      EXPECT_EQ(out[0].sizeType, WindowEvent::kMinimized);
    }
  }
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  // Moving the window has no counterpart and yields nothing.
  EXPECT_TRUE(Translate(t, moved).empty());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Translate(t, quit)[0].kind, Kind::kQuit);
}

// Through SDL's queue on a real (offscreen) window: pushed events come back typed, other windows'
// events are dropped, and the quit request is queued.
TEST(EventTranslatorTest, WindowDrainsSdlQueue) {
  Platform::Window window("events", 64, 48, Platform::Window::kWindowed);
  std::vector<WindowEvent> out;
  // Creating the window can queue events of its own. They are drained and thrown away so that the
  // counts below cover only what the test pushes.
  window.PollEvents(out);
  out.clear();

  SDL_Event key = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, SDLK_s, KMOD_NONE);
  key.key.windowID = window.GetId();
  // SDL_PushEvent returns 1 when the event was queued, and it copies the event, so the same key
  // can be pushed again later.
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  SDL_Event other = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d, KMOD_NONE);
  // An id that differs from this window's, so the D key must not come out.
  other.key.windowID = window.GetId() + 1000;
  ASSERT_EQ(SDL_PushEvent(&other), 1);
  Platform::Window::PostQuit();
  window.PollEvents(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::kKeyDown);
  EXPECT_EQ(out[0].virtualKey, 'S');
  EXPECT_EQ(out[1].kind, Kind::kQuit);

  out.clear();
  // Queued before the wait, so WaitEvents finds an event already there.
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  window.WaitEvents(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].virtualKey, 'S');
}

}  // namespace
