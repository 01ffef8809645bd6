#include "Platform/Window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "Daxo/Memory/FatalError.h"

namespace Platform {

namespace {

// The one GL context of the process; it outlives every window it was current on.
SDL_GLContext g_context = nullptr;
int32_t g_major = 0;
int32_t g_minor = 0;

void InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    FATAL_ERROR_DETAIL("Platform/Window", 24, "SDL: %s", SDL_GetError());
  }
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
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (style & kPopup) flags |= SDL_WINDOW_BORDERLESS;
  if (IsExclusiveFullScreen()) flags |= SDL_WINDOW_FULLSCREEN;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    FATAL_ERROR_DETAIL("Platform/Window", 52, "SDL: %s", SDL_GetError());
  }
}

Window::~Window() {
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

void Window::SetSwapInterval(bool vsync) {
  // Not every driver can switch it; the frame limiter covers a refusal.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::ListDisplayModes(std::vector<WindowMode>& modes) {
  modes.clear();
  InitVideo();
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (SDL_BYTESPERPIXEL(mode.format) != 4) continue;
    modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                     static_cast<uint32_t>(mode.refresh_rate)});
  }
}

const char* Window::GetVideoDriver() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

}  // namespace Platform
