/*
 * Draws and runs a modal error box with plain Xlib calls on a connection of its own. Show wraps
 * the text, derives a BoxLayout from the font's measures, sets the window's properties before
 * mapping it, then handles events until one closes the box. The layout is computed once and shared
 * by Draw and the button's hit test, so both agree on where OK is.
 */
#include "Platform/ErrorBoxX11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Platform {

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr size_t kWrapColumns = 72;

// The text in lines of at most kWrapColumns, broken at spaces where it can be. The core font draws
// single bytes: anything outside printable ASCII shows as '?'.
std::vector<std::string> WrapLines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&]() {
    lines.push_back(line);
    line.clear();
  };
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') {
      flush();
      continue;
    }
    const unsigned char byte = static_cast<unsigned char>(*c);
    line.push_back(byte >= 0x20 && byte < 0x7F ? *c : '?');
    // Breaks as soon as the line holds 73 characters. A space at index 72 leaves a full 72-column
    // line and an empty rest; with no usable space, 72 characters are flushed and the 73rd starts
    // the next line.
    if (line.size() > kWrapColumns) {
      const size_t space = line.rfind(' ');
      std::string rest;
      if (space != std::string::npos && space > 0) {
        rest = line.substr(space + 1);
        line.erase(space);
      } else {
        rest = line.substr(kWrapColumns);
        line.erase(kWrapColumns);
      }
      flush();
      line = rest;
    }
  }
  // Runs even when the line is empty, so an empty text still gives one line.
  flush();
  return lines;
}

struct BoxLayout {
  int width = 0;
  int height = 0;
  int lineHeight = 0;
  int buttonX = 0;
  int buttonY = 0;
  int buttonHeight = 0;
};

void Draw(Display* display, Window window, GC gc, XFontStruct* font, const std::vector<std::string>& lines,
          const BoxLayout& layout) {
  const int screen = DefaultScreen(display);
  XSetForeground(display, gc, WhitePixel(display, screen));
  XFillRectangle(display, window, gc, 0, 0, unsigned(layout.width), unsigned(layout.height));
  XSetForeground(display, gc, BlackPixel(display, screen));
  // XDrawString takes the baseline, so the first line sits one ascent below the margin.
  int y = kMargin + font->ascent;
  for (const std::string& line : lines) {
    XDrawString(display, window, gc, kMargin, y, line.data(), int(line.size()));
    y += layout.lineHeight;
  }
  XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, kButtonWidth,
                 unsigned(layout.buttonHeight));
  const char* ok = "OK";
  const int okWidth = XTextWidth(font, ok, 2);
  // Centres the text by its baseline. With ascent 11, descent 2 and a button 25 high, the baseline
  // is (25 + 11 - 2) / 2 = 17 below the button's top, leaving 6 pixels above and below the text.
  XDrawString(display, window, gc, layout.buttonX + (kButtonWidth - okWidth) / 2,
              layout.buttonY + (layout.buttonHeight + font->ascent - font->descent) / 2, ok, 2);
  XFlush(display);
}

void SetAtomProperty(Display* display, Window window, const char* property, const char* value) {
  // Xlib takes format 32 data as an array of longs, the size of an Atom, so the address of one
  // Atom also works where a long has 64 bits.
  Atom atom = XInternAtom(display, value, False);
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&atom), 1);
}

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// The box takes the keyboard: the game's window held it, and a key must answer the box.
void TakeFocus(Display* display, Window window) {
  // XSetInputFocus raises BadMatch if the window is not viewable, and Xlib's default handler would
  // end the process. XSync brings such an error in before the previous handler is put back.
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XRaiseWindow(display, window);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  XSetErrorHandler(previous);
}

}  // namespace

bool ErrorBoxX11::Show(const char* caption, const char* text) {
  // Xlib is used by no other thread of ours, but the game's window lives on its own connection.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // "fixed" is built into every X server.
  XFontStruct* font = XLoadQueryFont(display, "fixed");
  if (font == nullptr) {
    XCloseDisplay(display);
    return false;
  }

  const std::vector<std::string> lines = WrapLines(text);
  BoxLayout layout;
  layout.lineHeight = font->ascent + font->descent;
  layout.buttonHeight = layout.lineHeight + 12;
  int textWidth = 0;
  for (const std::string& line : lines)
    textWidth = std::max(textWidth, XTextWidth(font, line.data(), int(line.size())));
  const int screen = DefaultScreen(display);
  layout.width = std::max(textWidth, 240) + 2 * kMargin;
  // The three margins lie above the text, between text and button, and below the button. Two lines
  // of 13 pixels give a button 25 high, a height of 26 + 48 + 25 = 99 and a buttonY of 58, which
  // is 16 below the text's end at 42.
  layout.height = int(lines.size()) * layout.lineHeight + 3 * kMargin + layout.buttonHeight;
  layout.buttonX = (layout.width - kButtonWidth) / 2;
  layout.buttonY = layout.height - kMargin - layout.buttonHeight;
  const int x = std::max(0, (DisplayWidth(display, screen) - layout.width) / 2);
  const int y = std::max(0, (DisplayHeight(display, screen) - layout.height) / 2);

  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(layout.width),
                                      unsigned(layout.height), 1, BlackPixel(display, screen),
                                      WhitePixel(display, screen));
  XStoreName(display, window, caption);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption), int(std::strlen(caption)));
  // A dialog kept above the game's window, which may cover the whole screen.
  SetAtomProperty(display, window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
  SetAtomProperty(display, window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    hints->flags = PPosition | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    // Equal minimum and maximum ask the window manager for a fixed size, since the layout is never
    // recomputed.
    hints->min_width = hints->max_width = layout.width;
    hints->min_height = hints->max_height = layout.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  // Without this protocol a window manager usually cuts the X connection on close instead of
  // sending the ClientMessage handled below.
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  // Selected before mapping, or the first MapNotify and Expose could be missed.
  XSelectInput(display, window,
               ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetFont(display, gc, font->fid);
  XMapRaised(display, window);
  XFlush(display);

  for (bool open = true; open;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        TakeFocus(display, window);
        break;
      case Expose:
        // The count tells how many Expose events still follow; Draw repaints the whole box, so
        // once at the last is enough.
        if (event.xexpose.count == 0) Draw(display, window, gc, font, lines, layout);
        break;
      case KeyPress: {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) open = false;
        break;
      }
      case ButtonRelease: {
        const int bx = event.xbutton.x - layout.buttonX;
        const int by = event.xbutton.y - layout.buttonY;
        // XDrawRectangle covers one pixel more than its width and height, so both end values
        // belong to the button.
        if (bx >= 0 && bx <= kButtonWidth && by >= 0 && by <= layout.buttonHeight) open = false;
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) open = false;
        break;
      default:
        break;
    }
  }

  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XFreeFont(display, font);
  XCloseDisplay(display);
  return true;
}

}  // namespace Platform
