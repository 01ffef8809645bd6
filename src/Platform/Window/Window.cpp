#include "Platform/Window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"

namespace Platform {

namespace {

// The one GL context of the process; it outlives every window it was current on.
SDL_GLContext g_context = nullptr;
int32_t g_major = 0;
int32_t g_minor = 0;
bool g_desktopOverridden = false;
WindowMode g_desktopOverride{};
const std::vector<Window::ListedMode>* g_listedModesOverride = nullptr;
// The window in exclusive full screen and the thread that made it, for the fatal report's box.
std::atomic<SDL_Window*> g_fullScreenWindow{nullptr};
std::atomic<std::thread::id> g_fullScreenThread{};
// A fatal report on another thread asks that thread to step aside and waits for it, a while at most:
// the window's thread may be blocked for good, behind a lock the reporting thread holds.
constexpr std::chrono::milliseconds kStepAsideWait{1000};
std::atomic<std::chrono::milliseconds> g_stepAsideWait{kStepAsideWait};
std::atomic<bool> g_stepAsideAsked{false};
std::mutex g_stepAsideMutex;
std::condition_variable g_stepAsideDone;
bool g_steppedAside = false;
// The program's pointer: one for the process, as SDL's cursor is.
SDL_Cursor* g_cursor = nullptr;

// True when SDL_VIDEODRIVER (a name or a comma-separated list of them) names the driver.
bool DriverAskedFor(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint == nullptr) return false;
  const std::string list = hint;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    if (end == list.size()) return false;
    start = end + 1;
  }
}

void StepAside(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, 0);
  SDL_MinimizeWindow(window);
}

// On the thread that drains the window's events: the step aside another thread's report asked for.
// It comes late when that thread was held up; the report has shown its box by then.
void StepAsideWhenAsked() {
  if (!g_stepAsideAsked.load() || g_fullScreenThread.load() != std::this_thread::get_id()) return;
  g_stepAsideAsked = false;
  if (SDL_Window* window = g_fullScreenWindow.load()) StepAside(window);
  {
    std::lock_guard<std::mutex> lock(g_stepAsideMutex);
    g_steppedAside = true;
  }
  g_stepAsideDone.notify_all();
}

void ForwardAsTerminate(int) {
  raise(SIGTERM);
}

// SDL turns SIGTERM into the quit request, so the game shuts down in order: its exit save and config.ini
// are written. A closed terminal (SIGHUP) and SIGQUIT go the same way, where nobody else has claimed
// them (nohup leaves SIGHUP ignored) and SDL does catch SIGTERM.
void ForwardQuitSignals() {
  struct sigaction terminate {};
  if (sigaction(SIGTERM, nullptr, &terminate) != 0 || (terminate.sa_flags & SA_SIGINFO) != 0 ||
      terminate.sa_handler == SIG_DFL || terminate.sa_handler == SIG_IGN)
    return;
  for (int number : {SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL)
      continue;
    struct sigaction forward {};
    forward.sa_handler = ForwardAsTerminate;
    sigemptyset(&forward.sa_mask);
    sigaction(number, &forward, nullptr);
  }
}

void InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  // The game ends on its own quit request only: closing or re-creating its window must not end it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    FATAL_ERROR_DETAIL("Platform/Window", 24, "SDL: %s", SDL_GetError());
  }
  // With no display SDL falls back to a driver without a screen, and the game would run unseen until
  // killed. Tests and the offscreen game driver ask for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !DriverAskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    FATAL_ERROR_DETAIL("Platform/Window", 24,
                       "No display: neither DISPLAY nor WAYLAND_DISPLAY names a display that answers");
  }
  ForwardQuitSignals();
}

// A surface of SDL's 32-bit ARGB (B, G, R, A in memory) copied from a picture of 32-bit pixels; null
// for any other kind. Pixels without alpha come out opaque.
SDL_Surface* SurfaceOf(const Daxo::Image& picture) {
  if (picture.format != Daxo::kImageBgra8 && picture.format != Daxo::kImageBgrx8) return nullptr;
  const int32_t width = picture.storedWidth;
  const int32_t height = picture.storedHeight;
  if (width <= 0 || height <= 0 || picture.pixels.size() < size_t(width) * size_t(height) * 4) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    std::memcpy(row, picture.pixels.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    if (picture.format == Daxo::kImageBgrx8)
      for (int32_t x = 0; x < width; ++x) row[size_t(x) * 4 + 3] = 0xFF;
  }
  return surface;
}

void RequestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The driver paints into its own framebuffer object; the window needs no depth or stencil.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

Window::Window(const char* title, int32_t width, int32_t height, uint32_t style) : style_(style) {
  InitVideo();
  RequestCoreContext();
  // The GL library stays loaded for the process: SDL would otherwise load and unload it again with
  // every window the game re-creates.
  static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)loaded;
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (style & kPopup) flags |= SDL_WINDOW_BORDERLESS;
  if (IsExclusiveFullScreen()) flags |= SDL_WINDOW_FULLSCREEN;
  if (style & kHidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    FATAL_ERROR_DETAIL("Platform/Window", 52, "SDL: %s", SDL_GetError());
  }
  if (IsExclusiveFullScreen()) {
    g_fullScreenThread = std::this_thread::get_id();
    g_fullScreenWindow = window_;
  }
  // Typed text arrives as text events.
  SDL_StartTextInput();
}

Window::~Window() {
  SDL_Window* self = window_;
  g_fullScreenWindow.compare_exchange_strong(self, nullptr);
  // SDL releases the context from the window first; the context itself lives on.
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Window::MakeContextCurrent() {
  if (g_context == nullptr) {
    // SDL unloads the GL library (and with it every context) when its last GL window goes; one
    // reference of our own keeps the context across window re-creation.
    if (SDL_GL_LoadLibrary(nullptr) != 0) return false;
    g_context = SDL_GL_CreateContext(window_);
    if (g_context == nullptr) return false;
    const int version = epoxy_gl_version();
    g_major = version / 10;
    g_minor = version % 10;
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    if (!epoxy_is_desktop_gl() || profile != SDL_GL_CONTEXT_PROFILE_CORE) {
      g_major = 0;
      g_minor = 0;
    }
    return true;
  }
  return SDL_GL_MakeCurrent(window_, g_context) == 0;
}

void Window::GetContextVersion(int32_t* major, int32_t* minor) {
  *major = g_major;
  *minor = g_minor;
}

bool Window::HasContext() {
  return g_context != nullptr;
}

void Window::GetClientSize(int32_t* width, int32_t* height) const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  *width = w;
  *height = h;
}

void Window::GetDrawableSize(int32_t* width, int32_t* height) const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  *width = w;
  *height = h;
}

void Window::SetSize(int32_t width, int32_t height) {
  SDL_SetWindowSize(window_, width, height);
}

void Window::Show() {
  SDL_ShowWindow(window_);
}

bool Window::SetIcon(const Daxo::Image& picture) {
  SDL_Surface* surface = SurfaceOf(picture);
  if (surface == nullptr) return false;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

bool Window::SetCursor(const Daxo::Image& picture, int32_t hotX, int32_t hotY) {
  if (hotX < 0 || hotY < 0 || hotX >= picture.storedWidth || hotY >= picture.storedHeight) return false;
  SDL_Surface* surface = SurfaceOf(picture);
  if (surface == nullptr) return false;
  InitVideo();
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  if (cursor == nullptr) return false;
  SDL_SetCursor(cursor);
  // SDL lets go of a cursor only when asked; the one it replaced is no longer shown.
  if (g_cursor != nullptr) SDL_FreeCursor(g_cursor);
  g_cursor = cursor;
  return true;
}

void Window::SetFullScreenMode(const WindowMode& mode) {
  SDL_DisplayMode wanted{};
  wanted.w = int(mode.width);
  wanted.h = int(mode.height);
  wanted.refresh_rate = int(mode.refreshRate);
  SDL_DisplayMode closest{};
  // A mode the display does not offer leaves SDL's choice by the window size.
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) SDL_SetWindowDisplayMode(window_, &closest);
}

uint32_t Window::GetId() const {
  return SDL_GetWindowID(window_);
}

bool Window::Accepts(const SDL_Event& event) const {
  uint32_t id = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      id = event.window.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      id = event.key.windowID;
      break;
    case SDL_TEXTINPUT:
      id = event.text.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      id = event.wheel.windowID;
      break;
    default:
      return true;
  }
  // No window named (events made by hand) means this one.
  return id == 0 || id == SDL_GetWindowID(window_);
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
  StepAsideWhenAsked();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (Accepts(event)) translator_.Translate(event, window_, out);
  }
}

void Window::WaitEvents(std::vector<WindowEvent>& out) {
  SDL_Event event;
  // A wait that fails would turn the idle loop into a busy one that never sees an event again.
  if (SDL_WaitEvent(&event) == 0) {
    FATAL_ERROR_DETAIL("Platform/Window", 173, "SDL: %s", SDL_GetError());
  }
  if (Accepts(event)) translator_.Translate(event, window_, out);
  PollEvents(out);
}

void Window::PostQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  event.quit.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

void Window::GetDesktopMode(WindowMode* mode) {
  InitVideo();
  if (g_desktopOverridden) {
    *mode = g_desktopOverride;
    return;
  }
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    FATAL_ERROR_DETAIL("Platform/Window", 176, "SDL: %s", SDL_GetError());
  }
  mode->width = uint32_t(desktop.w);
  mode->height = uint32_t(desktop.h);
  mode->refreshRate = uint32_t(desktop.refresh_rate);
}

void Window::SetDesktopModeOverride(const WindowMode* mode) {
  g_desktopOverridden = mode != nullptr;
  if (mode != nullptr) g_desktopOverride = *mode;
}

void Window::SetSwapInterval(bool vsync) {
  // Not every driver can switch it; the frame limiter covers a refusal.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::ListDisplayModes(std::vector<WindowMode>& modes) {
  modes.clear();
  std::vector<ListedMode> listed;
  if (g_listedModesOverride != nullptr) {
    listed = *g_listedModesOverride;
  } else {
    InitVideo();
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      listed.push_back({{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                         static_cast<uint32_t>(mode.refresh_rate)},
                        static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format))});
    }
  }
  for (const ListedMode& entry : listed) {
    if (entry.bytesPerPixel == 4) modes.push_back(entry.mode);
  }
}

void Window::SetListedModesOverride(const std::vector<ListedMode>* modes) {
  g_listedModesOverride = modes;
}

const char* Window::GetVideoDriver() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

void Window::StepAsideForFatalBox() {
  SDL_Window* window = g_fullScreenWindow.load();
  if (window == nullptr) return;
  if (g_fullScreenThread.load() == std::this_thread::get_id()) {
    StepAside(window);
    return;
  }
  // SDL's windows belong to the thread that made them: that thread steps aside the next time it looks
  // at its events, and an event of no meaning ends its wait for one.
  {
    std::lock_guard<std::mutex> lock(g_stepAsideMutex);
    g_steppedAside = false;
  }
  g_stepAsideAsked = true;
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  std::unique_lock<std::mutex> lock(g_stepAsideMutex);
  g_stepAsideDone.wait_for(lock, g_stepAsideWait.load(), [] { return g_steppedAside; });
}

void Window::SetStepAsideWaitOverride(std::chrono::milliseconds wait) {
  g_stepAsideWait = wait.count() < 0 ? kStepAsideWait : wait;
}

}  // namespace Platform
