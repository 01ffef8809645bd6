// What the X server shows of a window, for the desktop tests: the icon a window carries
// (_NET_WM_ICON) and the pointer's picture as it is drawn now, written as PAM pictures (8-bit R, G,
// B, A) that ImageMagick reads.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (!((verb == "icon" && argc == 4) || (verb == "cursor" && argc == 3))) {
    std::fprintf(stderr, "usage: desktop_probe icon WINDOW OUT.pam | desktop_probe cursor OUT.pam\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const int result = verb == "icon" ? ProbeIcon(display, Window(std::strtoul(argv[2], nullptr, 0)), argv[3])
                                    : ProbeCursor(display, argv[2]);
  XCloseDisplay(display);
  return result;
}
