// What the X server shows of a window, for the desktop tests: the icon a window carries
// (_NET_WM_ICON) and the pointer's picture as it is drawn now, written as PAM pictures (8-bit R, G,
// B, A) that ImageMagick reads; the state a window is in. And a window manager of the least kind, for
// the tests that need a desktop's stacking.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixels as 32-bit ARGB values, one a pixel.
bool WritePam(const std::string& path, unsigned long width, unsigned long height,
              const std::vector<unsigned long>& argb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P7\nWIDTH %lu\nHEIGHT %lu\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width,
               height);
  for (unsigned long pixel : argb) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(pixel >> 16),
                                    static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel),
                                    static_cast<unsigned char>(pixel >> 24)};
    std::fwrite(bytes, 1, 4, file);
  }
  return std::fclose(file) == 0;
}

// The first of the window's icons.
int ProbeIcon(Display* display, Window window, const std::string& out) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      data == nullptr || format != 32 || count < 2) {
    if (data != nullptr) XFree(data);
    std::fprintf(stderr, "the window has no icon\n");
    return 1;
  }
  // Xlib hands 32-bit items over as longs.
  const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
  const unsigned long width = items[0], height = items[1];
  if (width == 0 || height == 0 || count - 2 < width * height) {
    XFree(data);
    std::fprintf(stderr, "the window's icon is cut short\n");
    return 1;
  }
  std::vector<unsigned long> pixels(items + 2, items + 2 + width * height);
  XFree(data);
  std::printf("icon %lux%lu\n", width, height);
  return WritePam(out, width, height, pixels) ? 0 : 1;
}

// The pointer as the server draws it now.
int ProbeCursor(Display* display, const std::string& out) {
  int eventBase = 0, errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "the X server has no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::fprintf(stderr, "no pointer picture\n");
    return 1;
  }
  std::vector<unsigned long> pixels(image->pixels, image->pixels + size_t(image->width) * image->height);
  std::printf("cursor %ux%u hot %u %u\n", image->width, image->height, image->xhot, image->yhot);
  const bool written = WritePam(out, image->width, image->height, pixels);
  XFree(image);
  return written ? 0 : 1;
}

// The atoms of a window's _NET_WM_STATE.
std::vector<Atom> NetWmState(Display* display, Window window) {
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    atoms.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return atoms;
}

void SetNetWmState(Display* display, Window window, const std::vector<Atom>& atoms) {
  std::vector<unsigned long> items(atoms.begin(), atoms.end());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
}

bool IsFullScreen(Display* display, Window window) {
  const std::vector<Atom> atoms = NetWmState(display, window);
  return std::find(atoms.begin(), atoms.end(), XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) !=
         atoms.end();
}

// WM_STATE as the window manager keeps it: NormalState, IconicState, or WithdrawnState when unset.
long WmState(Display* display, Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long state = WithdrawnState;
  if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && count >= 1)
    state = reinterpret_cast<const long*>(data)[0];
  if (data != nullptr) XFree(data);
  return state;
}

void SetWmState(Display* display, Window window, long state) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const long items[2] = {state, None};
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items), 2);
}

// One line: "mapped" or "unmapped", the manager's "normal", "iconic" or "withdrawn", and
// "fullscreen" or "windowed".
int ProbeState(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "no such window\n");
    return 1;
  }
  const long state = WmState(display, window);
  std::printf("%s %s %s\n", attributes.map_state == IsViewable ? "mapped" : "unmapped",
              state == NormalState   ? "normal"
              : state == IconicState ? "iconic"
                                     : "withdrawn",
              IsFullScreen(display, window) ? "fullscreen" : "windowed");
  return 0;
}

bool g_otherManager = false;

int NoteOtherManager(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) g_otherManager = true;
  return 0;
}

// A window in full screen stays above every other window, as a desktop keeps the full-screen window
// that has the focus: a window that only asks to be raised does not come over it.
void KeepFullScreenOnTop(Display* display, Window root) {
  Window rootReturn = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        IsFullScreen(display, children[i]))
      XRaiseWindow(display, children[i]);
  }
  if (children != nullptr) XFree(children);
}

// Changes a window's _NET_WM_STATE as a client asks (0 remove, 1 add, 2 toggle).
void ChangeNetWmState(Display* display, Window window, long action, Atom first, Atom second) {
  std::vector<Atom> atoms = NetWmState(display, window);
  for (Atom atom : {first, second}) {
    if (atom == None) continue;
    const auto found = std::find(atoms.begin(), atoms.end(), atom);
    const bool present = found != atoms.end();
    if (present && (action == 0 || action == 2))
      atoms.erase(found);
    else if (!present && (action == 1 || action == 2))
      atoms.push_back(atom);
  }
  SetNetWmState(display, window, atoms);
}

// Maps what asks to be mapped, configures what asks to be configured, carries out a client's requests
// to leave or enter full screen and to be minimised, and keeps full-screen windows on top. Prints
// "ready" once it manages the screen; runs until killed.
int RunWindowManager(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSetErrorHandler(NoteOtherManager);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (g_otherManager) {
    std::fprintf(stderr, "another window manager runs\n");
    return 1;
  }
  // Programs take a window manager that names itself here for one that follows the desktop conventions.
  const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom supportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window window : {root, check})
    XChangeProperty(display, window, supportingCheck, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  const char name[] = "desktop_probe";
  XChangeProperty(display, check, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), int(sizeof(name) - 1));
  const Atom netWmState = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", False);
  const unsigned long supported[] = {netWmState, fullScreen, activeWindow};
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 3);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapRequest:
        XMapWindow(display, event.xmaprequest.window);
        SetWmState(display, event.xmaprequest.window, NormalState);
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display, request.window, static_cast<unsigned int>(request.value_mask), &changes);
        break;
      }
      case ClientMessage: {
        const XClientMessageEvent& message = event.xclient;
        if (message.message_type == netWmState) {
          ChangeNetWmState(display, message.window, message.data.l[0], Atom(message.data.l[1]),
                           Atom(message.data.l[2]));
        } else if (message.message_type == changeState && message.data.l[0] == IconicState) {
          XUnmapWindow(display, message.window);
          SetWmState(display, message.window, IconicState);
        } else if (message.message_type == activeWindow) {
          XRaiseWindow(display, message.window);
        }
        break;
      }
      default:
        continue;
    }
    KeepFullScreenOnTop(display, root);
    XSync(display, False);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (!((verb == "icon" && argc == 4) || (verb == "cursor" && argc == 3) || (verb == "state" && argc == 3) ||
        (verb == "wm" && argc == 2))) {
    std::fprintf(stderr,
                 "usage: desktop_probe icon WINDOW OUT.pam | desktop_probe cursor OUT.pam | "
                 "desktop_probe state WINDOW | desktop_probe wm\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int result = 0;
  if (verb == "icon")
    result = ProbeIcon(display, Window(std::strtoul(argv[2], nullptr, 0)), argv[3]);
  else if (verb == "cursor")
    result = ProbeCursor(display, argv[2]);
  else if (verb == "state")
    result = ProbeState(display, Window(std::strtoul(argv[2], nullptr, 0)));
  else
    result = RunWindowManager(display);
  XCloseDisplay(display);
  return result;
}
