// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop panel for the window tests: a dock window along the bottom of the screen that
// reserves its height, as a taskbar does, so the window manager's usable area shrinks. The
// window stays when this ends (it is kept by the server), so nothing has to be stopped.
// Usage: x11_panel HEIGHT   (on $DISPLAY; ends once the usable area has shrunk)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

Atom atom(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// The height of the root's usable area, or -1 when no window manager tells it.
long usableHeight(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long height = -1;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom(display, "_NET_WORKAREA"), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count >= 4) {
    height = reinterpret_cast<long*>(data)[3];
  }
  if (data) XFree(data);
  return height;
}

}  // namespace

int main(int argc, char** argv) {
  const int height = argc == 2 ? std::atoi(argv[1]) : 0;
  if (height <= 0) {
    std::fprintf(stderr, "usage: x11_panel HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_panel: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
  const long before = usableHeight(display);
  const Window panel =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, screenHeight - height, width,
                          height, 0, 0, WhitePixel(display, screen));
  // Its place is its own, not one the window manager picks.
  XSizeHints place{};
  place.flags = USPosition | PPosition;
  place.x = 0;
  place.y = screenHeight - height;
  XSetWMNormalHints(display, panel, &place);
  const Atom dock = atom(display, "_NET_WM_WINDOW_TYPE_DOCK");
  XChangeProperty(display, panel, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each side's span.
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display, panel, atom(display, "_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(display, panel, atom(display, "_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(display, panel);
  XSetCloseDownMode(display, RetainPermanent);
  XSync(display, False);
  // The window manager takes the panel in its own time.
  for (int i = 0; i < 200 && (before < 0 || usableHeight(display) == before); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool shrunk = before >= 0 && usableHeight(display) < before;
  XCloseDisplay(display);
  if (!shrunk) std::fprintf(stderr, "x11_panel: the usable area did not shrink\n");
  return shrunk ? 0 : 1;
}
