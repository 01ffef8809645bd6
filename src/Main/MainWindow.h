#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Game/SWindowHost.h"
#include "Platform/Window/Window.h"
#include "Platform/Window/WindowEvent.h"

class SGame;

// The game's one window and the owner of the game object: opens the window in the configured video
// mode, re-creates it on a mode change, and turns the window's events into calls on the game.
class MainWindow : public SWindowHost {
 public:
  // Video modes (the preference videoMode).
  enum : int32_t { kWindowed = 0, kBorderless = 1, kFullScreen = 2 };
  // Screen layout codes this window chooses, and their logical sizes.
  enum : int32_t { kLayout16x9 = 19, kLayout16x10 = 20 };
  static constexpr int32_t kMinimumWidth = 640;
  static constexpr int32_t kMinimumHeight = 480;
  static constexpr const char* kTitle = "Orvane";
  // The program's own icon and pointer, the pictures "program/128" and "program/129" of its resources.
  // The pointer's active point is its top-left pixel.
  static constexpr const char* kIconId = "program/128";
  static constexpr const char* kCursorId = "program/129";

  // The process-wide window (set while one exists).
  static MainWindow* instance;

  MainWindow();
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the game object, loads config.ini and writes it back completed, opens the window for the
  // configured video mode and runs the game's start-up.
  void Create();
  // The first part of Create: the game object with its preferences loaded and saved back.
  void CreateGame();
  // The pointer of the program's windows, from its cursor picture; without one the desktop's stays.
  static void RegisterWindowClass();
  // Opens the window for a video mode; `desired` is the full-screen mode asked for and becomes the one
  // used. Sets the mode size, the logical size and the layout code, and stores the mode in config.ini.
  void CreateWindowForMode(int32_t mode, Platform::WindowMode& desired);
  // Applies a video mode chosen on the settings screen: releases the device, opens a new window,
  // re-attaches the display and resumes the game.
  void RecreateWindow(int32_t mode, Platform::WindowMode& desired) override;
  // At exit: releases the device, destroys the window, then the game object (which saves).
  void Destroy();

  // One pass over the pending events (waiting for one first when asked); false once the quit request
  // arrived, which ends the main loop.
  bool PumpEvents(bool wait = false);
  // One frame of the game (update and render) unless there is no game, the window is being made or the
  // game is paused; true when a frame ran.
  bool RunFrame();
  // True when the loop has nothing to do until an event comes: inactive, and no game or a paused one.
  bool IsIdle() const;
  // The window procedure: one typed event.
  void HandleEvent(const Platform::WindowEvent& event);

  // Handlers of the window procedure.
  void OnSize(int32_t sizeType, int32_t width, int32_t height);
  void OnActivate();
  void OnDeactivate();
  void OnEnterModalLoop();
  void OnPaint();
  void OnClose();
  void OnKeyDown(int32_t virtualKey, bool ctrlHeld);
  void OnKeyUp(int32_t virtualKey, bool ctrlHeld);
  // One UTF-16 unit; a surrogate pair is put back together into its code point.
  void OnChar(uint16_t unit);
  void OnMouseMove(bool leftHeld, int32_t x, int32_t y);
  void OnLeftButtonDown(int32_t x, int32_t y);
  void OnLeftButtonUp(int32_t x, int32_t y);
  void OnLeftDoubleClick(int32_t x, int32_t y);
  void OnRightButtonDown(int32_t x, int32_t y);
  void OnRightButtonUp(int32_t x, int32_t y);
  void OnMouseWheel(int32_t delta, bool leftHeld, int32_t x, int32_t y);

  // Input mapping and the virtual screen.
  // The left or right Shift (by scan code), Ctrl or Alt (by the extended flag); other keys unchanged.
  static int32_t ResolveSideKey(int32_t virtualKey, int32_t scanCode, bool extended);
  // The game key of a (side-resolved) virtual key: the bindings first, then the fixed keys.
  int32_t KeyToGameKey(int32_t virtualKey, bool ctrlHeld) const;
  // Window pixels to logical units by the display's letterbox, truncated toward zero; unchanged while
  // there is no game, no display or the window is being made.
  void ToLogical(int32_t* x, int32_t* y) const;
  // The layout code and logical size for modeWidth x modeHeight; sets extraViewSize unless it is
  // overridden.
  void ChooseLogicalSize();
  // The nearest mode by size, then by refresh rate; ties keep the earlier mode. Needs one mode.
  static void PickFullscreenMode(const std::vector<Platform::WindowMode>& modes,
                                 Platform::WindowMode& desired);
  // Stores a new client size, chooses the logical size for it and saves it as the window size.
  void SetWindowSize(int32_t width, int32_t height);

  bool ShellOpen(const std::string& pathOrAddress) const override;
  bool ShellExplore(const std::string& folder) const override;

  std::unique_ptr<Platform::Window> window;
  int32_t modeWidth = 0;
  int32_t modeHeight = 0;
  int32_t logicalWidth = 0;
  int32_t logicalHeight = 0;
  int32_t screenLayoutCode = 0;
  std::unique_ptr<SGame> game;
  bool active = false;
  bool busy = false;
  uint16_t pendingHighSurrogate = 0;
  bool quitReceived = false;

 private:
  bool Live() const { return game != nullptr && !busy; }
  // Stops frames for a pause: paused set, the held button and held movement forgotten.
  void PauseGame();
  // The state's result switches the state when it names one.
  void Switch(int32_t code);
  // Re-attaches the display after the client size or the window changed.
  void ReattachDisplay();
  void DestroyPlatformWindow();
  bool IsOwnPath(const std::string& path) const;

  std::vector<Platform::WindowEvent> events_;
};
