#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "Platform/Window/EventTranslator.h"
#include "Platform/Window/WindowEvent.h"

struct SDL_Window;

namespace Daxo {
class Image;
}

namespace Platform {

// A display mode of the primary display, 32-bit colour.
struct WindowMode {
  uint32_t width;
  uint32_t height;
  uint32_t refreshRate;
};

// An SDL window that draws with OpenGL 3.3 core. The process has one GL context: it is made with the
// first window and moves to every later window, so programs and textures outlive window re-creation.
// The same code runs on the desktop and on SDL's "offscreen" video driver.
class Window {
 public:
  enum Style : uint32_t {
    kWindowed = 0,
    kPopup = 1,    // borderless, covering the display
    kTopmost = 2,  // with kPopup: the exclusive full screen of the game
    kHidden = 4,   // created hidden: Show makes it visible once it is set up
  };

  Window(const char* title, int32_t width, int32_t height, uint32_t style);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Makes the process's GL context current on this window, creating it on first use.
  // False when no OpenGL 3.3 core context can be had.
  bool MakeContextCurrent();
  // The GL version of the context in use (0.0 before one exists).
  static void GetContextVersion(int32_t* major, int32_t* minor);
  // True once the context exists.
  static bool HasContext();

  void GetClientSize(int32_t* width, int32_t* height) const;
  // The size in pixels of what GL draws into (differs from the client size on high-density displays).
  void GetDrawableSize(int32_t* width, int32_t* height) const;
  void SetSize(int32_t width, int32_t height);
  void Show();
  // The window's icon, small and big alike, from a picture of 32-bit pixels (B, G, R with or without
  // alpha); false for any other kind of picture, which leaves the desktop's own.
  bool SetIcon(const Daxo::Image& picture);
  // The pointer over the program's windows, from such a picture, with its active point at (hotX, hotY);
  // false for any other kind of picture or a point outside it, which leaves the pointer as it is.
  static bool SetCursor(const Daxo::Image& picture, int32_t hotX, int32_t hotY);
  // The display mode the exclusive full screen uses (SDL's nearest to it).
  void SetFullScreenMode(const WindowMode& mode);
  uint32_t GetId() const;

  // Drains SDL's queue without waiting and appends the typed events of this window, and the quit
  // request; events of windows destroyed since are dropped.
  void PollEvents(std::vector<WindowEvent>& out);
  // The same, but first waits until an event is there.
  void WaitEvents(std::vector<WindowEvent>& out);
  // Queues the quit request that ends the main loop at the next drain.
  static void PostQuit();
  void SetSwapInterval(bool vsync);
  void SwapBuffers();

  uint32_t GetStyle() const { return style_; }
  bool IsExclusiveFullScreen() const { return (style_ & (kPopup | kTopmost)) == (kPopup | kTopmost); }
  SDL_Window* GetSdlWindow() const { return window_; }

  // Every mode of the primary display in 32-bit colour, in SDL's order (the vector is cleared first).
  static void ListDisplayModes(std::vector<WindowMode>& modes);
  // A mode as the video driver lists it, with its bytes per pixel.
  struct ListedMode {
    WindowMode mode;
    int32_t bytesPerPixel;
  };
  // Replaces what the video driver lists (tests: a display of many depths); null restores it.
  static void SetListedModesOverride(const std::vector<ListedMode>* modes);
  // The size of the primary display's desktop, and its mode.
  static void GetDesktopMode(WindowMode* mode);
  // A display without a screen (SDL's "offscreen" driver) has a small made-up desktop; the offscreen
  // game driver gives it the size it plays at. Null restores the display's own.
  static void SetDesktopModeOverride(const WindowMode* mode);
  // The name of SDL's video driver in use, e.g. "x11" or "offscreen".
  static const char* GetVideoDriver();

  // Makes room for the fatal report's box: the window in exclusive full screen leaves it (the desktop's
  // own mode comes back) and is minimised. Only the thread that made that window moves it: a call on
  // any other thread asks it to, at its next drain of events, and waits a second at most for it.
  static void StepAsideForFatalBox();
  // Replaces that second (tests: no wait at all, or one that only a hang outlasts); a negative value
  // restores it.
  static void SetStepAsideWaitOverride(std::chrono::milliseconds wait);

 private:
  bool Accepts(const SDL_Event& event) const;

  SDL_Window* window_ = nullptr;
  uint32_t style_ = kWindowed;
  EventTranslator translator_;
};

}  // namespace Platform
