/*
 * Owns the platform window and the game object and connects the two. Create loads the preferences,
 * opens a window from them and starts the game on it; after that the caller alternates PumpEvents,
 * which turns window events into calls on the current game state, with RunFrame, which updates and
 * draws. Pointer positions are converted from window pixels to a virtual screen of fixed height
 * before a state sees them. A change of size or mode pauses the game, releases the display's
 * device, alters the window and attaches the display again, in that order.
 */
#include "Main/MainWindow.h"

#include <cmath>
#include <cstdint>

#include "Controls/SState.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "Game/SSoundManager.h"
#include "Platform/Shell/Shell.h"
#include "Platform/Window/VirtualKey.h"
#include "States/SStateGame.h"
#include "hss/hssDevice.h"
#include "hss/hssSpeaker.h"

namespace VK = Platform::VirtualKey;
using Platform::WindowEvent;

MainWindow* MainWindow::instance = nullptr;

namespace {

// f32 to int32 toward zero, held to the type's range.
int32_t TruncateToInt(float value) {
  // Written as a negated comparison so that NaN lands here too and becomes 0. Both limits are
  // tested before the cast, because converting a float outside the integer's range is undefined.
  if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return int32_t(value);
}

}  // namespace

MainWindow::MainWindow() {
  instance = this;
}

MainWindow::~MainWindow() {
  if (window != nullptr || game != nullptr) Destroy();
  // A newer window may have taken the pointer over, and then it is left alone.
  if (instance == this) instance = nullptr;
}

// ---- Creation ----

void MainWindow::Create() {
  // The game comes first because the window's mode and size are read from its preferences.
  CreateGame();
  RegisterWindowClass();
  const Preferences& p = game->preferences;
  Platform::WindowMode desired{uint32_t(p.fullscreenWidth), uint32_t(p.fullscreenHeight),
                               uint32_t(p.fullscreenRefreshRate)};
  CreateWindowForMode(p.videoMode, desired);
  const int32_t logicalSize[2] = {logicalWidth, logicalHeight};
  // The layout code and the logical size are known only once CreateWindowForMode has settled the
  // window's mode.
  game->StartUp(screenLayoutCode, logicalSize, window.get());
}

void MainWindow::CreateGame() {
  game = std::make_unique<SGame>();
  game->windowHost = this;
  game->preferences.Load();
  // Written back at once, so that a missing or incomplete file is completed.
  game->SavePreferences();
}

void MainWindow::RegisterWindowClass() {
  if (const auto* cursor = Daxo::ResourceSystem::Instance().Load<Daxo::Image>(kCursorId))
    Platform::Window::SetCursor(*cursor, 0, 0);
}

// The desired mode goes in as a wish and, for full screen, comes out as the listed mode picked.
// The other modes leave it as it was.
void MainWindow::CreateWindowForMode(int32_t mode, Platform::WindowMode& desired) {
  Preferences& p = game->preferences;
  Platform::WindowMode desktop{};
  Platform::Window::GetDesktopMode(&desktop);
  const int32_t desktopWidth = int32_t(desktop.width);
  const int32_t desktopHeight = int32_t(desktop.height);
  // The minimum is applied after the desktop's size, so on a desktop smaller than the minimum the
  // minimum wins.
  if (p.windowWidth > desktopWidth) p.windowWidth = desktopWidth;
  if (p.windowWidth < kMinimumWidth) p.windowWidth = kMinimumWidth;
  if (p.windowHeight > desktopHeight) p.windowHeight = desktopHeight;
  if (p.windowHeight < kMinimumHeight) p.windowHeight = kMinimumHeight;

  uint32_t style = Platform::Window::kWindowed;
  if (mode == kBorderless) {
    modeWidth = desktopWidth;
    modeHeight = desktopHeight;
    style = Platform::Window::kPopup;
  } else if (mode == kFullScreen) {
    std::vector<Platform::WindowMode> modes;
    Platform::Window::ListDisplayModes(modes);
    // A display that lists no mode of its own still has its desktop mode.
    if (modes.empty()) modes.push_back(desktop);
    PickFullscreenMode(modes, desired);
    modeWidth = int32_t(desired.width);
    modeHeight = int32_t(desired.height);
    // The picked mode replaces the stored wish, so the preferences name a mode from the display's
    // list.
    p.fullscreenWidth = int32_t(desired.width);
    p.fullscreenHeight = int32_t(desired.height);
    p.fullscreenRefreshRate = int32_t(desired.refreshRate);
    style = Platform::Window::kPopup | Platform::Window::kTopmost;
  } else {
    // Any other value (only a hand-edited config.ini has one) opens a window.
    mode = kWindowed;
    modeWidth = p.windowWidth;
    modeHeight = p.windowHeight;
  }
  // Needs modeWidth and modeHeight from the branches above, and may change extraViewSize, which
  // the save further down writes.
  ChooseLogicalSize();

  // While this is set, RunFrame draws nothing and ToLogical leaves coordinates alone, because
  // window and display do not match yet.
  busy = true;
  // Created hidden and centred; shown once its mode is set.
  window =
      std::make_unique<Platform::Window>(kTitle, modeWidth, modeHeight, style | Platform::Window::kHidden);
  if (mode == kFullScreen) window->SetFullScreenMode(desired);
  // The system may grant another size than the one asked for. Storing the real one also lets
  // OnSize ignore a later event that only reports this size.
  if (mode == kWindowed) window->GetClientSize(&p.windowWidth, &p.windowHeight);
  // Stores the mode really used, so an unknown value from the file is replaced by the windowed
  // one.
  p.videoMode = mode;
  game->SavePreferences();
  window->Show();
  // Without the picture, or with one of another kind, the desktop's own icon stays.
  if (const auto* icon = Daxo::ResourceSystem::Instance().Load<Daxo::Image>(kIconId)) window->SetIcon(*icon);
  busy = false;
}

// Used to change the mode while the game runs. The device is released while its window still
// exists, and the clock resumes only after the display has the new window. CreateWindowForMode
// clears the busy flag set here.
void MainWindow::RecreateWindow(int32_t mode, Platform::WindowMode& desired) {
  busy = true;
  if (game != nullptr) {
    PauseGame();
    if (game->display != nullptr) game->display->ReleaseDevice();
  }
  DestroyPlatformWindow();
  if (game == nullptr) return;
  CreateWindowForMode(mode, desired);
  ReattachDisplay();
  game->ResumeClock();
}

void MainWindow::Destroy() {
  // The display's device goes before the window it was attached to, and the game goes last. Each
  // step copes with a part that was never created, so a half-finished start can be undone too.
  if (game != nullptr && game->display != nullptr) game->display->ReleaseDevice();
  DestroyPlatformWindow();
  // The game object's destructor writes the automatic save and the preferences.
  game.reset();
}

void MainWindow::DestroyPlatformWindow() {
  window.reset();
}

void MainWindow::ReattachDisplay() {
  // The game gets the new layout even when it has no display yet.
  game->screenLayoutCode = screenLayoutCode;
  game->logicalWidth = logicalWidth;
  game->logicalHeight = logicalHeight;
  Display* display = game->display.get();
  if (display == nullptr) return;
  // The new logical size may have changed extraViewSize.
  display->view.camera.SetViewWidth(game->preferences.extraViewSize);
  display->AttachWindow(window.get(), logicalWidth, logicalHeight);
  // Glyphs are built for the display's scale.
  if (game->font != nullptr) game->font->LoadFont();
}

// ---- Loop steps ----

bool MainWindow::PumpEvents(bool wait) {
  if (quitReceived) return false;
  // Without a window there is nothing to wait for, so the call returns at once even when asked to
  // wait, and the loop goes on.
  if (window == nullptr) return true;
  // Handlers may re-create the window; the list being handled stays this call's own.
  std::vector<WindowEvent> events;
  // Borrows the member's buffer so that its memory is reused from call to call; the swap at the
  // end gives it back.
  events.swap(events_);
  events.clear();
  if (wait) {
    window->WaitEvents(events);
  } else {
    window->PollEvents(events);
  }
  for (const WindowEvent& event : events) {
    HandleEvent(event);
    // Events behind the quit in the same batch are dropped.
    if (quitReceived) break;
  }
  events.swap(events_);
  return !quitReceived;
}

bool MainWindow::RunFrame() {
  // False means that no frame was made.
  if (game == nullptr || busy || game->paused) return false;
  game->Update();
  game->Render();
  return true;
}

bool MainWindow::IsIdle() const {
  // Losing the focus alone is not enough: with pauseOnFocusLoss off the game runs on in the
  // background and still needs its frames.
  return !active && (game == nullptr || game->paused);
}

void MainWindow::HandleEvent(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::kSize:
      OnSize(event.sizeType, event.width, event.height);
      break;
    case WindowEvent::Kind::kActivate:
      OnActivate();
      break;
    case WindowEvent::Kind::kDeactivate:
      OnDeactivate();
      break;
    case WindowEvent::Kind::kEnterSizeMove:
    case WindowEvent::Kind::kEnterMenuLoop:
      OnEnterModalLoop();
      break;
    case WindowEvent::Kind::kExitSizeMove:
    case WindowEvent::Kind::kExitMenuLoop:
      // Ends the pause that entering the move, size or menu loop began.
      if (Live()) game->ResumeClock();
      break;
    case WindowEvent::Kind::kPaint:
      OnPaint();
      break;
    case WindowEvent::Kind::kClose:
      OnClose();
      break;
    case WindowEvent::Kind::kSysKeyDown:
      // Alt+F4 closes the window as the system's default handling does.
      if (event.altDown && event.virtualKey == VK::kF4) {
        OnClose();
        break;
      }
      // With Alt held, the key is dropped by the test below. A system key without Alt, such as F10
      // on Windows, goes on as an ordinary key.
      [[fallthrough]];
    case WindowEvent::Kind::kKeyDown:
      // Auto-repeat and keys held with Alt are ignored.
      if (event.repeat || event.altDown) break;
      OnKeyDown(ResolveSideKey(event.virtualKey, event.scanCode, event.extended), event.ctrlDown);
      break;
    // Releases are not filtered by Alt as presses are, so a key pressed before Alt went down is
    // still let go.
    case WindowEvent::Kind::kKeyUp:
    case WindowEvent::Kind::kSysKeyUp:
      OnKeyUp(ResolveSideKey(event.virtualKey, event.scanCode, event.extended), event.ctrlDown);
      break;
    case WindowEvent::Kind::kChar:
      // As UTF-16 units, like the system delivers characters.
      if (event.character > 0xFFFF && event.character <= 0x10FFFF) {
        // Splits the 20 bits above 0x10000 into two halves. U+1F600 gives v = 0xF600, hence the
        // units 0xD83D and 0xDE00, which OnChar joins again.
        const uint32_t v = event.character - 0x10000;
        OnChar(uint16_t(0xD800 + (v >> 10)));
        OnChar(uint16_t(0xDC00 + (v & 0x3FF)));
      } else if (event.character <= 0xFFFF) {
        OnChar(uint16_t(event.character));
      }
      break;
    case WindowEvent::Kind::kMouseMove:
      OnMouseMove(event.leftHeld, event.x, event.y);
      break;
    case WindowEvent::Kind::kLeftButtonDown:
      OnLeftButtonDown(event.x, event.y);
      break;
    case WindowEvent::Kind::kLeftButtonUp:
      OnLeftButtonUp(event.x, event.y);
      break;
    case WindowEvent::Kind::kLeftDoubleClick:
      OnLeftDoubleClick(event.x, event.y);
      break;
    case WindowEvent::Kind::kRightButtonDown:
    // The second press of a quick pair arrives as a double click; treating it as a press keeps it
    // from being lost.
    case WindowEvent::Kind::kRightDoubleClick:
      OnRightButtonDown(event.x, event.y);
      break;
    case WindowEvent::Kind::kRightButtonUp:
      OnRightButtonUp(event.x, event.y);
      break;
    case WindowEvent::Kind::kMouseWheel:
      OnMouseWheel(event.wheelDelta, event.leftHeld, event.x, event.y);
      break;
    case WindowEvent::Kind::kQuit:
      quitReceived = true;
      break;
  }
}

// ---- Handlers ----

void MainWindow::PauseGame() {
  // The caller has to make sure that a game exists. Held input is dropped because a key or button
  // let go while another window has the focus may never be reported here.
  game->paused = true;
  game->pointerHeld = false;
  if (game->stateGame != nullptr) game->stateGame->ReleaseHeldInput();
}

void MainWindow::Switch(int32_t code) {
  // The state handlers answer with the code of the state to go to, and 0 means stay.
  if (code != 0) game->SwitchState(code);
}

void MainWindow::OnSize(int32_t sizeType, int32_t width, int32_t height) {
  // In the borderless and full-screen modes the size comes from CreateWindowForMode, so size
  // events are ignored there.
  if (!Live() || game->preferences.videoMode != kWindowed) return;
  if (sizeType != WindowEvent::kRestored && sizeType != WindowEvent::kMaximized) return;
  // An empty area must not get further: ChooseLogicalSize divides by the height.
  if (width <= 0 || height <= 0) return;
  if (width == game->preferences.windowWidth && height == game->preferences.windowHeight) return;
  PauseGame();
  if (game->display != nullptr) game->display->ReleaseDevice();
  // Has to come before ReattachDisplay, which passes on the logical size chosen here. The states
  // are laid out after that, since the virtual screen's width may have changed.
  SetWindowSize(width, height);
  ReattachDisplay();
  game->RelayoutStates();
  // Drawn directly, because RunFrame makes no frame while the game is paused.
  game->Render();
  game->ResumeClock();
}

void MainWindow::OnActivate() {
  active = true;
  if (Live()) game->ResumeClock();
}

void MainWindow::OnDeactivate() {
  // Noted even when the game is not to be paused, since IsIdle reads it.
  active = false;
  if (!Live() || !game->preferences.pauseOnFocusLoss) return;
  PauseGame();
  // Only this pause silences the game; ResumeClock brings the sound back.
  SSoundManager* sound = game->soundManager.get();
  hssSpeaker* speaker = sound != nullptr ? sound->GetSpeaker() : nullptr;
  // The device is asked only once the speaker is open, and output that is already paused is not
  // paused again.
  if (speaker != nullptr && speaker->IsOpen() && !speaker->GetDevice()->IsPaused()) sound->PauseOutput();
}

void MainWindow::OnEnterModalLoop() {
  // Frames stop; the sound keeps playing.
  if (Live()) PauseGame();
}

void MainWindow::OnPaint() {
  if (Live()) game->Render();
}

void MainWindow::OnClose() {
  // Only asks for the end. The quit comes back as an event, PumpEvents then returns false, and the
  // window stays until Destroy.
  Platform::Window::PostQuit();
}

void MainWindow::OnKeyDown(int32_t virtualKey, bool ctrlHeld) {
  if (!Live()) return;
  const int32_t gameKey = KeyToGameKey(virtualKey, ctrlHeld);
  // The switch may replace the current state, so the pointer is read anew below, and one press can
  // reach two states: the old one as a game key and the new one as a raw key.
  if (gameKey != kKeyNone && game->currentState != nullptr) Switch(game->currentState->OnKeyDown(gameKey));
  // Every key also goes raw to the state current now (the key-binding screen takes any key).
  if (game->currentState != nullptr) Switch(game->currentState->OnRawKeyDown(virtualKey));
}

void MainWindow::OnKeyUp(int32_t virtualKey, bool ctrlHeld) {
  if (!Live()) return;
  const int32_t gameKey = KeyToGameKey(virtualKey, ctrlHeld);
  if (gameKey != kKeyNone && game->currentState != nullptr) Switch(game->currentState->OnKeyUp(gameKey));
}

void MainWindow::OnChar(uint16_t unit) {
  if (!Live()) return;
  // A character above U+FFFF arrives as two units. The first is only remembered, and the second
  // completes it. A second unit with nothing remembered is dropped.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    pendingHighSurrogate = unit;
  } else if (unit < 0xDC00 || unit > 0xDFFF) {
    if (game->currentState != nullptr) Switch(game->currentState->OnChar(unit));
  } else if (pendingHighSurrogate != 0) {
    // The constant is 0xD800 * 1024 + 0xDC00 - 0x10000, so one subtraction removes both markers
    // and adds the offset. 0xD83D and 0xDE00 give 0x361D200 - 0x35FDC00 = 0x1F600. The whole code
    // point goes to the game, single units to the current state.
    game->OnChar(uint32_t(pendingHighSurrogate) * 1024u + unit - 0x35FDC00u);
    pendingHighSurrogate = 0;
  }
}

void MainWindow::OnMouseMove(bool leftHeld, int32_t x, int32_t y) {
  if (!Live()) return;
  // Comes before the position is stored, so pointerX and pointerY are in virtual screen units.
  ToLogical(&x, &y);
  game->pointerX = x;
  game->pointerY = y;
  if (game->currentState != nullptr) Switch(game->currentState->OnPointerMove(x, y, leftHeld));
}

void MainWindow::OnLeftButtonDown(int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  game->pointerX = x;
  game->pointerY = y;
  // Set before the state is called, so that its handler already finds the button held.
  game->pointerHeld = true;
  if (game->currentState != nullptr) Switch(game->currentState->OnPointerDown(x, y));
}

void MainWindow::OnLeftButtonUp(int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  game->pointerX = x;
  game->pointerY = y;
  game->pointerHeld = false;
  if (game->currentState != nullptr) Switch(game->currentState->OnPointerUp(x, y));
}

void MainWindow::OnLeftDoubleClick(int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  if (game->currentState != nullptr) Switch(game->currentState->OnDoubleClick(x, y));
}

void MainWindow::OnRightButtonDown(int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  if (game->currentState != nullptr) Switch(game->currentState->OnRightDown(x, y));
}

void MainWindow::OnRightButtonUp(int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  if (game->currentState != nullptr) Switch(game->currentState->OnRightUp(x, y));
}

void MainWindow::OnMouseWheel(int32_t delta, bool leftHeld, int32_t x, int32_t y) {
  if (!Live()) return;
  ToLogical(&x, &y);
  if (game->currentState != nullptr) Switch(game->currentState->OnWheel(x, y, delta, leftHeld));
}

// ---- Input mapping and the virtual screen ----

int32_t MainWindow::ResolveSideKey(int32_t virtualKey, int32_t scanCode, bool extended) {
  // The system reports Shift, Ctrl and Alt without their side, and bindings need it. Shift is told
  // by its scan code because the extended flag does not mark the right Shift key.
  switch (virtualKey) {
    case VK::kShift:
      return scanCode == VK::kScanRightShift ? VK::kRightShift : VK::kLeftShift;
    case VK::kControl:
      return extended ? VK::kRightControl : VK::kLeftControl;
    case VK::kMenu:
      return extended ? VK::kRightMenu : VK::kLeftMenu;
    default:
      return virtualKey;
  }
}

int32_t MainWindow::KeyToGameKey(int32_t virtualKey, bool ctrlHeld) const {
  if (game != nullptr) {
    using Binding = Preferences::KeyBinding Preferences::*;
    // The table holds pointers to members and not key codes, so it can be static and a changed
    // binding still takes effect at the next key.
    static const struct {
      Binding binding;
      int32_t gameKey;
    } kBindings[] = {
        {&Preferences::keyForward, kKeyForward},
        {&Preferences::keyBack, kKeyBack},
        {&Preferences::keyTurnLeft, kKeyTurnLeft},
        {&Preferences::keyTurnRight, kKeyTurnRight},
        {&Preferences::keyUse, kKeyUse},
        {&Preferences::keyCast, kKeyCast},
        {&Preferences::keyHit, kKeyHit},
        {&Preferences::keyLeft, kKeyStrafeLeft},
        {&Preferences::keyRight, kKeyStrafeRight},
        {&Preferences::keyInventory, kKeyInventory},
        {&Preferences::keyCharacter, kKeyCharacter},
        {&Preferences::keyQuests, kKeyQuests},
        {&Preferences::keySpells, kKeySpells},
        {&Preferences::keyDrink, kKeyDrink},
        {&Preferences::keyMap, kKeyMap},
        {&Preferences::keyCancel, kKeyCancel},
        {&Preferences::keyQuickSave, kKeyQuickSave},
        {&Preferences::keyQuickLoad, kKeyQuickLoad},
        {&Preferences::keySwitchWeapons, kKeySwitchWeapons},
        {&Preferences::keyDropItem, kKeyDropItem},
    };
    // The player's bindings go before the fixed keys: with the Up arrow bound to the map, it opens
    // the map and no longer walks. If two actions share a key, the one earlier in the table wins.
    for (const auto& entry : kBindings) {
      if ((game->preferences.*entry.binding).current == virtualKey) return entry.gameKey;
    }
  }
  // Keys that no binding claims keep a fixed meaning, so Return and Escape still confirm and
  // cancel when their actions are bound elsewhere.
  switch (virtualKey) {
    case VK::kBack:
      return kKeyBackspace;
    case VK::kReturn:
      return kKeyUse;
    case VK::kEscape:
      return kKeyCancel;
    case VK::kPrior:
      return kKeyPageUp;
    case VK::kNext:
      return kKeyPageDown;
    case VK::kUp:
      return kKeyForward;
    case VK::kDown:
      return kKeyBack;
    case VK::kLeft:
      return ctrlHeld ? kKeyStrafeLeft : kKeyTurnLeft;
    case VK::kRight:
      return ctrlHeld ? kKeyStrafeRight : kKeyTurnRight;
    default:
      return kKeyNone;
  }
}

void MainWindow::ToLogical(int32_t* x, int32_t* y) const {
  if (game == nullptr || busy || game->display == nullptr) return;
  const Display& display = *game->display;
  // A display not yet fitted to a window has no scale to divide by.
  if (!(display.scale > 0.0f)) return;
  // Takes off the picture's offset in the window, then its scale. With scale 0.5 and offsetY 20, y
  // = 120 becomes (120 - 20) * 2 = 200. A point outside the picture is not clamped: y = 10 becomes
  // -20.
  const float inverse = 1.0f / display.scale;
  *x = TruncateToInt((float(*x) - display.offsetX) * inverse);
  *y = TruncateToInt((float(*y) - display.offsetY) * inverse);
}

void MainWindow::ChooseLogicalSize() {
  // Takes whichever of 16:9 and 16:10 is nearer to the window's shape. 1366x768 is about 1.779 and
  // gets 1920x1080; 1280x1024 is 1.25 and gets 1728x1080. Equal distances go to 16:9.
  const float aspect = float(modeWidth) / float(modeHeight);
  const float d169 = std::fabs(aspect - 1.7777778f);
  const float d1610 = std::fabs(aspect - 1.6f);
  Preferences* p = game != nullptr ? &game->preferences : nullptr;
  if (d169 > d1610) {
    screenLayoutCode = kLayout16x10;
    logicalWidth = 1728;
    logicalHeight = 1080;
    // The view's extra width follows the layout unless the player has set it.
    if (p != nullptr && !p->viewSizeOverride) p->extraViewSize = 0;
  } else {
    screenLayoutCode = kLayout16x9;
    logicalWidth = 1920;
    logicalHeight = 1080;
    if (p != nullptr && !p->viewSizeOverride) p->extraViewSize = 40;
  }
}

void MainWindow::PickFullscreenMode(const std::vector<Platform::WindowMode>& modes,
                                    Platform::WindowMode& desired) {
  if (modes.empty()) return;
  auto distance = [&](const Platform::WindowMode& m) {
    // Widened before subtracting, because the sizes are unsigned: 1280 - 1920 has to give -640 and
    // not wrap round.
    const int64_t dw = int64_t(m.width) - int64_t(desired.width);
    const int64_t dh = int64_t(m.height) - int64_t(desired.height);
    return dw * dw + dh * dh;
  };
  auto refresh = [&](const Platform::WindowMode& m) {
    const int64_t dr = int64_t(m.refreshRate) - int64_t(desired.refreshRate);
    return dr * dr;
  };
  size_t best = 0;
  for (size_t i = 1; i < modes.size(); ++i) {
    const int64_t d = distance(modes[i]);
    const int64_t bestDistance = distance(modes[best]);
    // The refresh rate decides only between modes equally near in size. For a wish of 1920x1080 at
    // 60, the same size at 59 beats 144, as 1 is less than 7056. On a full tie the earlier mode
    // stays.
    if (d < bestDistance || (d == bestDistance && refresh(modes[i]) < refresh(modes[best]))) best = i;
  }
  // Assigned only after the loop, because both lambdas read the wish through a reference and would
  // otherwise measure against the new mode.
  desired = modes[best];
}

void MainWindow::SetWindowSize(int32_t width, int32_t height) {
  modeWidth = width;
  modeHeight = height;
  // Reads the two sizes just set, and may change extraViewSize before the save.
  ChooseLogicalSize();
  game->preferences.windowWidth = width;
  game->preferences.windowHeight = height;
  game->SavePreferences();
}

// ---- Shell ----

bool MainWindow::IsOwnPath(const std::string& path) const {
  // One string serves the three lookups in turn. A folder that cannot be determined is passed
  // over, and the next one may still match.
  std::string folder;
  if (Daxo::Folders::GetSavedGamesDirectory(folder) && Platform::Shell::IsInside(path, folder + "/Orvane"))
    return true;
  if (Daxo::Folders::GetDocumentsDirectory(folder) && Platform::Shell::IsInside(path, folder + "/Orvane"))
    return true;
  // Here the whole folder of the program counts, not just a subfolder as above.
  return Daxo::Folders::GetExecutableDirectory(folder) && Platform::Shell::IsInside(path, folder);
}

bool MainWindow::ShellOpen(const std::string& pathOrAddress) const {
  // A web address needs no folder test; anything else must lie in one of the game's own folders.
  // False means refused here or not opened by the shell.
  if (!Platform::Shell::IsWebAddress(pathOrAddress) && !IsOwnPath(pathOrAddress)) return false;
  return Platform::Shell::Open(pathOrAddress);
}

bool MainWindow::ShellExplore(const std::string& folder) const {
  // Web addresses get no exception here, unlike in ShellOpen.
  if (!IsOwnPath(folder)) return false;
  return Platform::Shell::Explore(folder);
}
