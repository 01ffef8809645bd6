/*
 * Drives a MainWindow with SDL events and direct calls, and checks what reaches the game state,
 * the preferences, the display and the audio device. Open builds the game and window and installs
 * a logging InputState as the current state; Pump then sends one event through the SDL queue and
 * returns the lines it caused. Input tests compare that log, while window tests compare sizes and
 * modes, also against the config file read back from a temporary folder. Folder overrides, the
 * audio factory and the SDL queue belong to the whole process, so the fixture sets them up and
 * resets them around each test.
 */
#include "Main/MainWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Core/Preferences.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "Game/SSoundManager.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "Platform/Shell/Shell.h"
#include "Platform/Window/VirtualKey.h"
#include "hss/hssDevice.h"
#include "support/DisplayDriverRecording.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"

namespace {

namespace VK = Platform::VirtualKey;
using OrvaneTest::ButtonEvent;
using OrvaneTest::KeyEvent;
using Platform::WindowEvent;
using Platform::WindowMode;

// A state that logs the input it receives.
class InputState : public SState {
 public:
  int32_t Enter(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  int32_t OnKeyDown(int32_t key) override { return Note("KeyDown " + std::to_string(key)); }
  int32_t OnKeyUp(int32_t key) override { return Note("KeyUp " + std::to_string(key)); }
  int32_t OnRawKeyDown(int32_t key) override { return Note("Raw " + std::to_string(key)); }
  int32_t OnChar(uint32_t c) override { return Note("Char " + std::to_string(c)); }
  int32_t OnPointerDown(int32_t x, int32_t y) override { return Note("Down " + Pos(x, y)); }
  int32_t OnPointerUp(int32_t x, int32_t y) override { return Note("Up " + Pos(x, y)); }
  int32_t OnRightDown(int32_t x, int32_t y) override { return Note("RightDown " + Pos(x, y)); }
  int32_t OnRightUp(int32_t x, int32_t y) override { return Note("RightUp " + Pos(x, y)); }
  int32_t OnDoubleClick(int32_t x, int32_t y) override { return Note("DoubleClick " + Pos(x, y)); }
  // The button state shows up in the log only as a trailing " held", so an expected line without
  // it also checks that the button counted as released.
  int32_t OnPointerMove(int32_t x, int32_t y, bool held) override {
    return Note("Move " + Pos(x, y) + (held ? " held" : ""));
  }
  int32_t OnWheel(int32_t x, int32_t y, int32_t delta, bool held) override {
    return Note("Wheel " + Pos(x, y) + " " + std::to_string(delta) + (held ? " held" : ""));
  }
  int32_t Update() override { return Note("Update"); }
  void Draw() override { Note("Draw"); }
  void Relayout() override { Note("Relayout"); }

  std::vector<std::string> log;

 private:
  static std::string Pos(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
  // Returns 0 so that the handlers with a result can log and return in one expression.
  int32_t Note(const std::string& what) {
    log.push_back(what);
    return 0;
  }
};

using Log = std::vector<std::string>;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open: the preferences are stored under this folder as Orvane/config.ini,
    // and without the override the tests would work on the user's own file.
    Daxo::Folders::SetSavedGamesOverride(saved.path());
    Daxo::Folders::SetDocumentsOverride(documents.path());
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    // The game object's shutdown releases what it took from the resources.
    Daxo::ResourceSystem::Initialize();
    // Events left in the queue by an earlier test would otherwise be delivered by the first
    // PumpEvents here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void TearDown() override {
    // The current state is a member of this fixture, so the game lets go of it before being
    // destroyed. The null checks cover tests that never call Open, such as the one for side keys.
    if (main != nullptr && main->game != nullptr) main->game->currentState = nullptr;
    main.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    hssDevice::SetFactory(nullptr);
    Daxo::Folders::SetSavedGamesOverride("");
    Daxo::Folders::SetDocumentsOverride("");
  }

  // What Create does short of the game's start-up, with the given configured window.
  void Open(int32_t mode = MainWindow::kWindowed, int32_t width = 800, int32_t height = 600) {
    main = std::make_unique<MainWindow>();
    main->CreateGame();
    // The preferences live in the game, so they can be set only after CreateGame, and they must be
    // set before CreateWindowForMode, which takes the windowed size from them.
    Preferences& p = prefs();
    p.windowWidth = width;
    p.windowHeight = height;
    p.fpsLimitIsEnabled = false;
    WindowMode desired{uint32_t(p.fullscreenWidth), uint32_t(p.fullscreenHeight),
                       uint32_t(p.fullscreenRefreshRate)};
    main->CreateWindowForMode(mode, desired);
    main->game->currentState = &state;
    state.game = main->game.get();
    // Making the window queues events of its own. They are drained and their log lines dropped, so
    // that a test sees only what it causes itself.
    main->PumpEvents();
    state.log.clear();
  }

  Preferences& prefs() { return main->game->preferences; }
  SGame& game() { return *main->game; }

  // Loads the file into a fresh object, so a check against it proves that a value was written to
  // disk and not merely changed in memory.
  Preferences StoredPreferences() const {
    Preferences stored;
    stored.LoadFromFile(saved / "Orvane/config.ini");
    return stored;
  }

  // A display with a recording driver that has a device.
  DisplayDriverRecording* UseRecordingDisplay() {
    game().display =
        std::make_unique<Display>(main->game.get(), [](Display* d) -> std::unique_ptr<DisplayDriver> {
          return std::make_unique<DisplayDriverRecording>(d);
        });
    // The cast holds because the factory above makes no other driver type. The display owns the
    // driver, so the returned pointer lasts only as long as this display.
    auto* driver = static_cast<DisplayDriverRecording*>(game().display->driver.get());
    driver->CreateDevice(nullptr);
    return driver;
  }

  // SDL_PushEvent gives 1 when the event was queued. PumpEvents must give true here even for a
  // close request, because the end of the loop shows only at the following call.
  Log Pump(SDL_Event event) {
    state.log.clear();
    EXPECT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_TRUE(main->PumpEvents());
    return state.log;
  }

  static SDL_Event Motion(int x, int y, uint32_t buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
  }
  // One notch should reach the state as a delta of 120, the Windows wheel unit, so notches of -2
  // are expected as -240.
  static SDL_Event Wheel(int x, int y, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = float(notches);
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
  }
  static SDL_Event Window(uint8_t what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
  }
  static SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds, to leave room for the terminator; a
    // longer text would be cut, possibly inside a character.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
  }
  // Builds events for HandleEvent directly. The size-move and menu loops have no SDL event that
  // could be pushed instead.
  static WindowEvent Typed(WindowEvent::Kind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
  }

  OrvaneTest::TempDir saved;
  OrvaneTest::TempDir documents;
  InputState state;
  // Declared last, so it is destroyed before the state and folders it uses, even if TearDown had
  // not already reset it.
  std::unique_ptr<MainWindow> main;
};

// ---- Keys ----

struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  // Passed with both the press and the release. The handling goes by this value, so a row with
  // Ctrl needs no Ctrl press before it.
  uint16_t mod;
  Log expected;  // what a press and release give the state
};

// Each row is one press and one release. The press reports the game key, then the raw Windows key
// code, then a character if the key types one; the release reports the game key alone. W gives
// KeyDown 1, Raw 87 and KeyUp 1, while F1 has no game key and gives just Raw 112.
TEST_F(MainWindowTest, EveryDefaultBindingAndFixedKeyReachesTheState) {
  Open();
  // The left and right arrows turn when pressed alone (5 and 6) and strafe with Ctrl (3 and 4),
  // which is why each has two rows.
  const KeyCase cases[] = {
      {SDL_SCANCODE_W, SDLK_w, 0, {"KeyDown 1", "Raw 87", "KeyUp 1"}},
      {SDL_SCANCODE_S, SDLK_s, 0, {"KeyDown 2", "Raw 83", "KeyUp 2"}},
      {SDL_SCANCODE_A, SDLK_a, 0, {"KeyDown 3", "Raw 65", "KeyUp 3"}},
      {SDL_SCANCODE_D, SDLK_d, 0, {"KeyDown 4", "Raw 68", "KeyUp 4"}},
      {SDL_SCANCODE_Q, SDLK_q, 0, {"KeyDown 5", "Raw 81", "KeyUp 5"}},
      {SDL_SCANCODE_E, SDLK_e, 0, {"KeyDown 6", "Raw 69", "KeyUp 6"}},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, {"KeyDown 7", "Raw 32", "KeyUp 7"}},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {"KeyDown 8", "Raw 160", "KeyUp 8"}},
      {SDL_SCANCODE_C, SDLK_c, 0, {"KeyDown 9", "Raw 67", "KeyUp 9"}},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, {"KeyDown 10", "Raw 162", "KeyUp 10"}},
      {SDL_SCANCODE_I, SDLK_i, 0, {"KeyDown 12", "Raw 73", "KeyUp 12"}},
      {SDL_SCANCODE_R, SDLK_r, 0, {"KeyDown 13", "Raw 82", "KeyUp 13"}},
      {SDL_SCANCODE_L, SDLK_l, 0, {"KeyDown 14", "Raw 76", "KeyUp 14"}},
      {SDL_SCANCODE_P, SDLK_p, 0, {"KeyDown 15", "Raw 80", "KeyUp 15"}},
      {SDL_SCANCODE_V, SDLK_v, 0, {"KeyDown 20", "Raw 86", "KeyUp 20"}},
      {SDL_SCANCODE_M, SDLK_m, 0, {"KeyDown 21", "Raw 77", "KeyUp 21"}},
      {SDL_SCANCODE_F5, SDLK_F5, 0, {"KeyDown 22", "Raw 116", "KeyUp 22"}},
      {SDL_SCANCODE_F9, SDLK_F9, 0, {"KeyDown 23", "Raw 120", "KeyUp 23"}},
      {SDL_SCANCODE_X, SDLK_x, 0, {"KeyDown 24", "Raw 88", "KeyUp 24"}},
      {SDL_SCANCODE_Z, SDLK_z, 0, {"KeyDown 25", "Raw 90", "KeyUp 25"}},
      // The other side of each modifier is its own key: no binding fires.
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, {"Raw 161"}},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, {"Raw 163"}},
      // Alt is a system key held with Alt: its press is ignored.
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, {}},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, {}},
      // The fixed keys; Enter, Esc and Backspace also type their characters.
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, {"KeyDown 19", "Raw 8", "Char 8", "KeyUp 19"}},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, {"KeyDown 7", "Raw 13", "Char 13", "KeyUp 7"}},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, {"KeyDown 7", "Raw 13", "Char 13", "KeyUp 7"}},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, {"KeyDown 10", "Raw 27", "Char 27", "KeyUp 10"}},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, {"KeyDown 16", "Raw 33", "KeyUp 16"}},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, {"KeyDown 17", "Raw 34", "KeyUp 17"}},
      {SDL_SCANCODE_UP, SDLK_UP, 0, {"KeyDown 1", "Raw 38", "KeyUp 1"}},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, {"KeyDown 2", "Raw 40", "KeyUp 2"}},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, {"KeyDown 5", "Raw 37", "KeyUp 5"}},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, {"KeyDown 3", "Raw 37", "KeyUp 3"}},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, {"KeyDown 6", "Raw 39", "KeyUp 6"}},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, {"KeyDown 4", "Raw 39", "KeyUp 4"}},
      // No binding and no fixed meaning: only the raw key.
      {SDL_SCANCODE_F1, SDLK_F1, 0, {"Raw 112"}},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {"Raw 104"}},
      // F10 alone is a system key without Alt, handled like any key.
      {SDL_SCANCODE_F10, SDLK_F10, 0, {"Raw 121"}},
  };
  for (const KeyCase& c : cases) {
    // The modifier is part of the trace because the two rows of an arrow share a scancode name.
    SCOPED_TRACE(std::string(SDL_GetScancodeName(c.scancode)) + " mod " + std::to_string(c.mod));
    // Pump returns a copy of the log. That is needed here, as the second call clears the state's
    // own log before the release.
    Log log = Pump(KeyEvent(SDL_KEYDOWN, c.scancode, c.keycode, c.mod));
    const Log up = Pump(KeyEvent(SDL_KEYUP, c.scancode, c.keycode, c.mod));
    log.insert(log.end(), up.begin(), up.end());
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(MainWindowTest, BindingsComeBeforeFixedKeysInTheirOrder) {
  Open();
  // Each of the twenty bindings, moved to F12, gives its game key.
  struct Binding {
    // A pointer to member lets one loop move each binding in turn, whichever field it is.
    Preferences::KeyBinding Preferences::*field;
    int32_t gameKey;
  };
  const Binding bindings[] = {
      {&Preferences::keyForward, 1},
      {&Preferences::keyBack, 2},
      {&Preferences::keyLeft, 3},
      {&Preferences::keyRight, 4},
      {&Preferences::keyTurnLeft, 5},
      {&Preferences::keyTurnRight, 6},
      {&Preferences::keyUse, 7},
      {&Preferences::keyHit, 8},
      {&Preferences::keyCast, 9},
      {&Preferences::keyCancel, 10},
      {&Preferences::keyInventory, 12},
      {&Preferences::keyCharacter, 13},
      {&Preferences::keyQuests, 14},
      {&Preferences::keySpells, 15},
      {&Preferences::keyDrink, 20},
      {&Preferences::keyMap, 21},
      {&Preferences::keyQuickSave, 22},
      {&Preferences::keyQuickLoad, 23},
      {&Preferences::keySwitchWeapons, 24},
      {&Preferences::keyDropItem, 25},
  };
  // The Windows code of F12, which has neither a default binding nor a fixed meaning, so any
  // result for it comes from the binding under test.
  const int32_t kF12 = 0x7B;
  for (const Binding& b : bindings) {
    const int32_t old = (prefs().*b.field).current;
    (prefs().*b.field).current = kF12;
    EXPECT_EQ(main->KeyToGameKey(kF12, false), b.gameKey);
    // With its binding moved away, the default key must mean nothing: once forward is on F12, W
    // gives no game key.
    EXPECT_EQ(main->KeyToGameKey(old, false), kKeyNone) << b.gameKey;
    (prefs().*b.field).current = old;
  }

  // Two bindings on one key: the earlier in the order wins.
  prefs().keyHit.current = 'C';
  // The order of precedence is not the order of the game key numbers: cast (9) wins over hit (8)
  // when both are on C.
  EXPECT_EQ(main->KeyToGameKey('C', false), kKeyCast);
  prefs().keyCancel.current = 'W';
  EXPECT_EQ(main->KeyToGameKey('W', false), kKeyForward);

  // A binding wins over a fixed key: Enter bound to cancel cancels; arrows bound are no longer fixed.
  prefs().keyCancel.current = VK::kReturn;
  // Unbound, Enter gives game key 7. The binding changes only that part; the raw code and the
  // typed character stay 13.
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, 0)),
            (Log{"KeyDown 10", "Raw 13", "Char 13"}));
  prefs().keyTurnLeft.current = 'J';
  prefs().keyLeft.current = VK::kLeft;
  // The left arrow would give turn left (5) by its fixed meaning, so strafe left can only come
  // from the binding.
  EXPECT_EQ(main->KeyToGameKey(VK::kLeft, false), kKeyStrafeLeft);
}

// The two Shift keys differ by scan code. Both Ctrl keys share 0x1D and both Alt keys share 0x38,
// so there the extended flag decides. Any other key, such as Enter, passes through unchanged even
// with the flag set.
TEST_F(MainWindowTest, SideKeysResolveAsWindowsResolvesThem) {
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kShift, VK::kScanLeftShift, false), VK::kLeftShift);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kShift, VK::kScanRightShift, false), VK::kRightShift);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kControl, 0x1D, false), VK::kLeftControl);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kControl, 0x1D, true), VK::kRightControl);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kMenu, 0x38, false), VK::kLeftMenu);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kMenu, 0x38, true), VK::kRightMenu);
  EXPECT_EQ(MainWindow::ResolveSideKey(VK::kReturn, 0, true), VK::kReturn);
}

TEST_F(MainWindowTest, RepeatAndAltKeysAreIgnoredAndAltF4Closes) {
  Open();
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, 0)), (Log{"KeyDown 1", "Raw 87"}));
  // The last argument marks the press as an automatic repeat. Holding a key therefore gives one
  // KeyDown, however long it lasts.
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, 0, true)), Log{});
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, 0, true)), Log{});
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w, 0)), (Log{"KeyUp 1"}));
  // Held with Alt: no press, but the release still arrives.
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, SDLK_s, KMOD_LALT)), Log{});
  // If this release were dropped too, a key pressed before Alt went down would stay held for the
  // state.
  EXPECT_EQ(Pump(KeyEvent(SDL_KEYUP, SDL_SCANCODE_S, SDLK_s, KMOD_LALT)), (Log{"KeyUp 2"}));

  EXPECT_EQ(Pump(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT)), Log{});
  // Asked twice, since the end of the loop must hold for later calls as well and not be reported
  // just once.
  EXPECT_FALSE(main->PumpEvents());
  EXPECT_FALSE(main->PumpEvents());
}

TEST_F(MainWindowTest, CloseRequestEndsTheLoopAtTheNextDrain) {
  Open();
  EXPECT_EQ(Pump(Window(SDL_WINDOWEVENT_CLOSE)), Log{});
  // Between the request and the next drain the window still exists, so code running in that gap
  // can go on using it.
  EXPECT_TRUE(main->window != nullptr);
  EXPECT_FALSE(main->PumpEvents());
  EXPECT_TRUE(main->quitReceived);
}

// ---- Text ----

TEST_F(MainWindowTest, TypedTextArrivesAsCodePoints) {
  Open();
  // The text holds characters of one, two, three and four UTF-8 bytes. The last one must arrive as
  // the single value 128512, not as its two UTF-16 halves.
  EXPECT_EQ(Pump(Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")),
            (Log{"Char 97", "Char 233", "Char 8364", "Char 128512"}));

  // The UTF-16 units of a pair come together; a lone low half is dropped; a high half waits.
  state.log.clear();
  main->OnChar(0xDC00);
  EXPECT_EQ(state.log, Log{});
  main->OnChar(0xD83D);
  EXPECT_EQ(state.log, Log{});
  EXPECT_EQ(main->pendingHighSurrogate, 0xD83D);
  // The halves combine as 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00), that is 65536 +
  // 62464 + 512 = 128512.
  main->OnChar(0xDE00);
  EXPECT_EQ(state.log, (Log{"Char 128512"}));
  EXPECT_EQ(main->pendingHighSurrogate, 0);
  // A second low half finds nothing waiting and is dropped, which shows that the first pair used
  // up the stored high half.
  main->OnChar(0xDE00);
  EXPECT_EQ(state.log, (Log{"Char 128512"}));
}

// ---- Pointer ----

TEST_F(MainWindowTest, PointerMapsThroughTheInverseLetterbox) {
  Open();
  // No display yet: positions pass unchanged.
  EXPECT_EQ(Pump(Motion(30, 40)), (Log{"Move 30 40"}));
  EXPECT_EQ(game().pointerX, 30);

  UseRecordingDisplay();
  Display& d = *game().display;
  // The scale and offsets are set by hand, so the sums do not depend on the real window. A
  // position maps as (client - offset) / scale: x = 0 gives (0 - 120) / 0.5 = -240, and x = 620
  // gives 1000. Positions in the bars are passed on and not clamped to the screen.
  d.scale = 0.5f;
  d.offsetX = 120.0f;
  d.offsetY = 0.0f;
  EXPECT_EQ(Pump(Motion(0, 0)), (Log{"Move -240 0"}));
  EXPECT_EQ(game().pointerX, -240);
  EXPECT_EQ(Pump(Motion(620, 300, SDL_BUTTON_LMASK)), (Log{"Move 1000 600 held"}));
  EXPECT_EQ(Pump(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 130, 10)), (Log{"Down 20 20"}));
  EXPECT_TRUE(game().pointerHeld);
  // A wheel event carries no button state, so "held" comes from the press before it.
  EXPECT_EQ(Pump(Wheel(320, 50, 1)), (Log{"Wheel 400 100 120 held"}));
  EXPECT_EQ(Pump(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 140, 20)), (Log{"Up 40 40"}));
  EXPECT_FALSE(game().pointerHeld);
  EXPECT_EQ(game().pointerX, 40);
  // The right button does not move the stored position.
  EXPECT_EQ(Pump(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 220, 30)), (Log{"RightDown 200 60"}));
  EXPECT_EQ(Pump(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 220, 30)), (Log{"RightUp 200 60"}));
  EXPECT_EQ(game().pointerX, 40);
  EXPECT_EQ(Pump(Wheel(120, 0, -2)), (Log{"Wheel 0 0 -240"}));

  // A 1024 x 768 window on the 16:9 screen: truncated toward zero, also in the bars.
  d.scale = 1024.0f / 1920.0f;
  d.offsetX = 0.0f;
  d.offsetY = 96.0f;
  // x is 100 / 0.5333 = 187.5, cut to 187. y is (95 - 96) / 0.5333 = -1.875, which becomes -1;
  // rounding down would give -2.
  EXPECT_EQ(Pump(Motion(100, 95)), (Log{"Move 187 -1"}));
  EXPECT_EQ(Pump(Motion(1023, 671)), (Log{"Move 1918 1078"}));

  // While the window is being made, input is not handled at all.
  main->busy = true;
  EXPECT_EQ(Pump(Motion(5, 5)), Log{});
  main->busy = false;
}

TEST_F(MainWindowTest, DoubleClicks) {
  Open();
  Log log;
  // SDL goes on counting quick clicks as 1, 2, 3. Only the count of 2 is a double click; the third
  // is an ordinary press again, and each release is a plain Up.
  for (uint8_t clicks = 1; clicks <= 3; ++clicks) {
    for (const auto& line : Pump(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, clicks, 10, 10)))
      log.push_back(line);
    for (const auto& line : Pump(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, clicks, 10, 10)))
      log.push_back(line);
  }
  EXPECT_EQ(log, (Log{"Down 10 10", "Up 10 10", "DoubleClick 10 10", "Up 10 10", "Down 10 10", "Up 10 10"}));
  // A double click does not hold the button; its release clears it anyway.
  Pump(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 10));
  // The third release in the loop left the flag clear, so a true value here could come only from
  // the double click.
  EXPECT_FALSE(game().pointerHeld);
  // The right button's double click is a second press.
  EXPECT_EQ(Pump(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 4, 5)), (Log{"RightDown 4 5"}));
}

// ---- Virtual screen ----

TEST_F(MainWindowTest, LayoutByTheNearerAspectRatio) {
  Open();
  struct Case {
    int32_t width;
    int32_t height;
    int32_t code;
  };
  // Code 19 stands for 16:9 (1.778) and 20 for 16:10 (1.6), with the border halfway at about
  // 1.689. 1700 x 1000 is 1.7 and falls to 19, 1650 x 1000 is 1.65 and falls to 20. Wider or
  // narrower shapes take the nearer end, so even a portrait 1080 x 1920 gives 20.
  const Case cases[] = {
      {1280, 720, 19},  {1920, 1080, 19}, {1366, 768, 19},  {2560, 1080, 19}, {3840, 1600, 19},
      {1700, 1000, 19}, {1680, 1050, 20}, {1440, 900, 20},  {1024, 768, 20},  {800, 600, 20},
      {640, 480, 20},   {1080, 1920, 20}, {1000, 1000, 20}, {1650, 1000, 20}, {1280, 1024, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    prefs().viewSizeOverride = false;
    // 77 is neither of the values the layout sets (40 or 0), so it shows whether the field was
    // written or left alone.
    prefs().extraViewSize = 77;
    // ChooseLogicalSize works from these two fields, so the shapes can be tried without resizing
    // the real window.
    main->modeWidth = c.width;
    main->modeHeight = c.height;
    main->ChooseLogicalSize();
    EXPECT_EQ(main->screenLayoutCode, c.code);
    EXPECT_EQ(main->logicalWidth, c.code == 19 ? 1920 : 1728);
    EXPECT_EQ(main->logicalHeight, 1080);
    EXPECT_EQ(prefs().extraViewSize, c.code == 19 ? 40 : 0);
    // With the override the configured view size stays.
    prefs().viewSizeOverride = true;
    prefs().extraViewSize = 77;
    main->ChooseLogicalSize();
    EXPECT_EQ(prefs().extraViewSize, 77);
  }
}

// ---- Video modes ----

TEST_F(MainWindowTest, WindowedSizeIsHeldBetweenTheMinimumAndTheDesktop) {
  WindowMode desktop{};
  // The upper limit depends on the machine running the test, so it is asked for here and not
  // written into the cases.
  Platform::Window::GetDesktopMode(&desktop);
  struct Case {
    int32_t width;
    int32_t height;
    int32_t expectedWidth;
    int32_t expectedHeight;
  };
  // Width and height are limited separately: 5000 x 200 becomes the desktop's width by 480,
  // without keeping the proportions.
  const Case cases[] = {
      {5000, 4000, int32_t(desktop.width), int32_t(desktop.height)},
      {320, 200, 640, 480},
      {700, 500, 700, 500},
      {5000, 200, int32_t(desktop.width), 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Open(MainWindow::kWindowed, c.width, c.height);
    EXPECT_EQ(main->modeWidth, c.expectedWidth);
    EXPECT_EQ(main->modeHeight, c.expectedHeight);
    int32_t w = 0;
    int32_t h = 0;
    main->window->GetClientSize(&w, &h);
    EXPECT_EQ(w, c.expectedWidth);
    EXPECT_EQ(h, c.expectedHeight);
    // The hidden flag is masked out because visibility is not part of what the mode decides.
    EXPECT_EQ(main->window->GetStyle() & ~uint32_t(Platform::Window::kHidden),
              uint32_t(Platform::Window::kWindowed));
    // The limited size is what gets stored, so a request for 320 x 200 leaves 640 x 480 in the
    // file.
    const Preferences stored = StoredPreferences();
    EXPECT_EQ(stored.windowWidth, c.expectedWidth);
    EXPECT_EQ(stored.windowHeight, c.expectedHeight);
    EXPECT_EQ(stored.videoMode, 0);
    EXPECT_FALSE(main->busy);
    main.reset();
  }
}

TEST_F(MainWindowTest, BorderlessAndFullScreenSizes) {
  WindowMode desktop{};
  Platform::Window::GetDesktopMode(&desktop);

  Open(MainWindow::kBorderless, 800, 600);
  EXPECT_EQ(main->modeWidth, int32_t(desktop.width));
  EXPECT_EQ(main->modeHeight, int32_t(desktop.height));
  EXPECT_TRUE(main->window->GetStyle() & Platform::Window::kPopup);
  EXPECT_FALSE(main->window->IsExclusiveFullScreen());
  EXPECT_EQ(StoredPreferences().videoMode, 1);
  // The windowed size stays as configured although the window covers the desktop, so a later
  // return to windowed mode can restore it.
  EXPECT_EQ(StoredPreferences().windowWidth, 800);
  main.reset();

  Open(MainWindow::kFullScreen, 800, 600);
  std::vector<WindowMode> modes;
  Platform::Window::ListDisplayModes(modes);
  // With no listed modes the desktop's mode is the one candidate, and the full-screen window is
  // expected to follow the same rule.
  if (modes.empty()) modes.push_back(desktop);
  // Goes in as the wish and comes out as the chosen mode. It has to match the full-screen
  // preferences that Open passes on, or the two choices could differ.
  WindowMode expected{1920, 1080, 60};
  MainWindow::PickFullscreenMode(modes, expected);
  EXPECT_EQ(main->modeWidth, int32_t(expected.width));
  EXPECT_EQ(main->modeHeight, int32_t(expected.height));
  EXPECT_TRUE(main->window->IsExclusiveFullScreen());
  const Preferences stored = StoredPreferences();
  EXPECT_EQ(stored.videoMode, 2);
  EXPECT_EQ(stored.fullscreenWidth, int32_t(expected.width));
  EXPECT_EQ(stored.fullscreenHeight, int32_t(expected.height));
  EXPECT_EQ(stored.fullscreenRefreshRate, int32_t(expected.refreshRate));
  main.reset();

  // A mode number no build knows opens a window and is stored as windowed.
  Open(7, 800, 600);
  EXPECT_EQ(main->modeWidth, 800);
  EXPECT_EQ(StoredPreferences().videoMode, 0);
}

TEST(MainWindowModes, NearestFullScreenMode) {
  struct Case {
    std::vector<WindowMode> modes;
    WindowMode desired;
    WindowMode expected;
  };
  // The nearest size is chosen and then the nearest rate. For 1920 x 1080, 1600 x 900 is 320 x 180
  // away and 2560 x 1440 is 640 x 360 away, so the smaller wins. For 60 Hz, 50 and 70 are equally
  // near and the first listed is kept. A lone mode is taken however far off it is.
  const Case cases[] = {
      {{{1920, 1080, 59}, {1920, 1080, 60}}, {1920, 1080, 75}, {1920, 1080, 60}},
      {{{1600, 900, 60}, {2560, 1440, 60}}, {1920, 1080, 60}, {1600, 900, 60}},
      {{{1280, 720, 50}, {1280, 720, 70}}, {1280, 720, 60}, {1280, 720, 50}},
      {{{800, 600, 60}, {1280, 720, 60}, {1280, 720, 60}}, {1280, 720, 60}, {1280, 720, 60}},
      {{{640, 480, 60}}, {5000, 5000, 0}, {640, 480, 60}},
  };
  for (const Case& c : cases) {
    // PickFullscreenMode overwrites its second argument with the result, so it gets a copy of the
    // const case.
    WindowMode desired = c.desired;
    MainWindow::PickFullscreenMode(c.modes, desired);
    EXPECT_EQ(desired.width, c.expected.width);
    EXPECT_EQ(desired.height, c.expected.height);
    EXPECT_EQ(desired.refreshRate, c.expected.refreshRate);
  }
}

// ---- Pause and resume ----

TEST_F(MainWindowTest, FocusLossPausesFramesAndSoundOnlyWhenAsked) {
  Open();
  game().soundManager = std::make_unique<SSoundManager>(main->game.get());
  // Opening the sound manager makes the device through the factory set in SetUp, and only then can
  // Last return it.
  game().soundManager->Open(true, 5, 5, &game().musicChannels);
  auto* device = Platform::ManualAudioDevice::Last();
  ASSERT_NE(device, nullptr);

  Pump(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(main->active);
  EXPECT_FALSE(main->IsIdle());

  prefs().pauseOnFocusLoss = true;
  // The release of a held button may go to another window once focus is lost, so the loss itself
  // has to clear the flag.
  game().pointerHeld = true;
  Pump(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(main->active);
  EXPECT_TRUE(game().paused);
  EXPECT_FALSE(game().pointerHeld);
  EXPECT_TRUE(device->IsPaused());
  EXPECT_TRUE(main->IsIdle());
  state.log.clear();
  // A paused frame reports false and calls neither Update nor Draw on the state.
  EXPECT_FALSE(main->RunFrame());
  EXPECT_EQ(state.log, Log{});

  Pump(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(main->active);
  EXPECT_FALSE(game().paused);
  EXPECT_FALSE(device->IsPaused());
  state.log.clear();
  EXPECT_TRUE(main->RunFrame());
  // Only Update is logged; this test gives the game no display.
  EXPECT_EQ(state.log, (Log{"Update"}));

  // Without the preference the game keeps running and playing while inactive.
  prefs().pauseOnFocusLoss = false;
  Pump(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // Being inactive and being paused are separate: active follows the focus in either case, while
  // the preference decides whether the game stops.
  EXPECT_FALSE(main->active);
  EXPECT_FALSE(game().paused);
  EXPECT_FALSE(device->IsPaused());
  EXPECT_FALSE(main->IsIdle());
  EXPECT_TRUE(main->RunFrame());
}

TEST_F(MainWindowTest, ModalLoopsStopFramesButNotTheSound) {
  Open();
  game().soundManager = std::make_unique<SSoundManager>(main->game.get());
  game().soundManager->Open(true, 5, 5, &game().musicChannels);
  auto* device = Platform::ManualAudioDevice::Last();
  const std::pair<WindowEvent::Kind, WindowEvent::Kind> loops[] = {
      {WindowEvent::Kind::kEnterSizeMove, WindowEvent::Kind::kExitSizeMove},
      {WindowEvent::Kind::kEnterMenuLoop, WindowEvent::Kind::kExitMenuLoop},
  };
  for (const auto& loop : loops) {
    game().pointerHeld = true;
    // Dragging the window or opening its menu pauses the game but leaves the device running,
    // unlike a focus loss with the preference on.
    main->HandleEvent(Typed(loop.first));
    EXPECT_TRUE(game().paused);
    EXPECT_FALSE(game().pointerHeld);
    EXPECT_FALSE(device->IsPaused());
    EXPECT_FALSE(main->RunFrame());
    main->HandleEvent(Typed(loop.second));
    EXPECT_FALSE(game().paused);
    EXPECT_TRUE(main->RunFrame());
  }
  // A paused sound output comes back with any end of a pause.
  game().paused = true;
  // The device is paused by hand, as a focus loss could have left it. Leaving a size-move loop
  // must start it again although that loop never paused it.
  device->Pause();
  main->HandleEvent(Typed(WindowEvent::Kind::kExitSizeMove));
  EXPECT_FALSE(device->IsPaused());
}

TEST_F(MainWindowTest, PaintRendersAFrame) {
  Open();
  DisplayDriverRecording* driver = UseRecordingDisplay();
  // Drops what was recorded while the display was being set up, so that the count below covers
  // this paint alone.
  driver->ClearCalls();
  // A paint draws the state but does not call Update, so uncovering the window does not move the
  // game forward.
  EXPECT_EQ(Pump(Window(SDL_WINDOWEVENT_EXPOSED)), (Log{"Draw"}));
  EXPECT_EQ(driver->CountCalls("Present"), 1);
}

// The size rules through SDL's real resize on the offscreen driver, with the OpenGL display attached.
TEST_F(MainWindowTest, ResizeReattachesTheDisplayAndResumes) {
  Open(MainWindow::kWindowed, 800, 600);
  game().display = std::make_unique<Display>(main->game.get());
  game().display->AttachWindow(main->window.get(), main->logicalWidth, main->logicalHeight);

  main->window->SetSize(1280, 720);
  state.log.clear();
  // PumpEvents is called directly, not through Pump, because SDL itself queues the resize event
  // when SetSize is called.
  ASSERT_TRUE(main->PumpEvents());
  // The state is laid out again before it is drawn; in the other order the frame would still use
  // positions for the old logical size.
  EXPECT_EQ(state.log, (Log{"Relayout", "Draw"}));
  EXPECT_FALSE(game().paused);
  EXPECT_EQ(main->modeWidth, 1280);
  EXPECT_EQ(prefs().windowWidth, 1280);
  EXPECT_EQ(StoredPreferences().windowWidth, 1280);
  EXPECT_EQ(StoredPreferences().windowHeight, 720);
  EXPECT_EQ(game().screenLayoutCode, 19);
  EXPECT_EQ(game().logicalWidth, 1920);
  Display& d = *game().display;
  EXPECT_EQ(d.clientWidth, 1280);
  EXPECT_EQ(d.logicalWidth, 1920);
  EXPECT_FLOAT_EQ(d.scale, 720.0f / 1080.0f);
  // The view is 40 wider than the 380 of the 16:10 layout below, matching the extra view size of
  // 40 for 16:9 and 0 for 16:10.
  EXPECT_FLOAT_EQ(d.view.camera.viewWidth, 420.0f);

  main->window->SetSize(1280, 800);
  ASSERT_TRUE(main->PumpEvents());
  EXPECT_EQ(game().screenLayoutCode, 20);
  EXPECT_EQ(d.logicalWidth, 1728);
  EXPECT_FLOAT_EQ(d.view.camera.viewWidth, 380.0f);
  // At 1280 x 800 the scale is 800 / 1080 and the 1728 wide screen fills the window without bars,
  // so the centre maps to the centre: 640 / 0.7407 = 864 and 400 / 0.7407 = 540.
  EXPECT_EQ(Pump(Motion(640, 400)), (Log{"Move 864 540"}));

  // The same size again, a minimised window and any full-screen mode change nothing.
  state.log.clear();
  main->OnSize(WindowEvent::kRestored, 1280, 800);
  // A minimised window reports 0 x 0. Taking that as a resize would replace the stored windowed
  // size.
  main->OnSize(WindowEvent::kMinimized, 0, 0);
  prefs().videoMode = MainWindow::kBorderless;
  main->OnSize(WindowEvent::kRestored, 1000, 700);
  EXPECT_EQ(state.log, Log{});
  EXPECT_EQ(prefs().windowWidth, 1280);
  EXPECT_EQ(main->modeWidth, 1280);
}

TEST_F(MainWindowTest, RecreatingForAnotherModeReattachesAndResumes) {
  WindowMode desktop{};
  Platform::Window::GetDesktopMode(&desktop);
  Open(MainWindow::kWindowed, 960, 540);
  game().display = std::make_unique<Display>(main->game.get());
  game().display->AttachWindow(main->window.get(), main->logicalWidth, main->logicalHeight);
  // The id is kept as a number because the old window is gone after the next call and can no
  // longer be asked.
  const uint32_t oldId = main->window->GetId();

  WindowMode desired{1920, 1080, 60};
  main->RecreateWindow(MainWindow::kBorderless, desired);
  EXPECT_NE(main->window, nullptr);
  EXPECT_NE(main->window->GetId(), oldId);
  EXPECT_FALSE(main->busy);
  EXPECT_FALSE(game().paused);
  EXPECT_TRUE(main->window->GetStyle() & Platform::Window::kPopup);
  EXPECT_EQ(StoredPreferences().videoMode, 1);
  EXPECT_EQ(game().screenLayoutCode, main->screenLayoutCode);
  // The reference stays usable through the second RecreateWindow because the display object is
  // kept and only attached to the new window.
  const Display& d = *game().display;
  EXPECT_TRUE(d.driver->HasDevice());
  EXPECT_EQ(d.clientWidth, int32_t(desktop.width));
  EXPECT_EQ(d.clientHeight, int32_t(desktop.height));

  main->RecreateWindow(MainWindow::kWindowed, desired);
  // The windowed size comes from the preferences, not from desired, which asks for 1920 x 1080.
  // 960 x 540 is 16:9, hence layout 19.
  EXPECT_EQ(d.clientWidth, 960);
  EXPECT_EQ(game().screenLayoutCode, 19);
  EXPECT_EQ(StoredPreferences().videoMode, 0);
}

// ---- Shell ----

TEST_F(MainWindowTest, ShellOpensOnlyAddressesAndTheProgramsOwnFolders) {
  Open();
  Platform::Shell::SetProgramOverride("/bin/true");
  EXPECT_TRUE(main->ShellOpen("https://example.org/manual"));
  EXPECT_TRUE(main->ShellExplore(saved / "Orvane"));
  EXPECT_TRUE(main->ShellOpen(documents / "Orvane/expansions"));
  EXPECT_FALSE(main->ShellExplore("/etc"));
  EXPECT_FALSE(main->ShellOpen("/etc/passwd"));
  // The path begins with an accepted folder but its ".." parts lead out of it, so comparing the
  // beginning of the text alone would not be enough.
  EXPECT_FALSE(main->ShellOpen(saved / "Orvane/../../etc/passwd"));
  // Being an address is not sufficient: a file address is refused, and ShellExplore below refuses
  // even the https form that ShellOpen takes.
  EXPECT_FALSE(main->ShellOpen("file:///etc/passwd"));
  EXPECT_FALSE(main->ShellExplore("https://example.org"));
  Platform::Shell::SetProgramOverride("");
}

}  // namespace
