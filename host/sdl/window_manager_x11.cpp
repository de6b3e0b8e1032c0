// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "host/sdl/window_manager.h"
#include "host/sdl/xlib_calls.h"

namespace host {
namespace {

using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                            unsigned long*, unsigned long*, unsigned char**);

struct Xlib {
  decltype(&XInternAtom) internAtom = nullptr;
  GetProperty getProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
};

const Xlib* xlib() {
  static const Xlib calls{xlibCall<decltype(&XInternAtom)>("XInternAtom"),
                          xlibCall<GetProperty>("XGetWindowProperty"),
                          xlibCall<decltype(&XFree)>("XFree"), xlibCall<decltype(&XSync)>("XSync"),
                          xlibCall<decltype(&XSetErrorHandler)>("XSetErrorHandler")};
  const bool complete =
      calls.internAtom && calls.getProperty && calls.free && calls.sync && calls.setErrorHandler;
  return complete ? &calls : nullptr;
}

// A window named in the property, read where the window may be gone.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The window that `window`'s check property names, 0 for none (or no such window).
Window checkWindowOf(const Xlib& x, Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (x.getProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                    &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<const Window*>(data);
  }
  if (data) x.free(data);
  return named;
}

}  // namespace

std::optional<bool> windowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const Xlib* x = xlib();
  if (!x || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  Display* display = info.info.x11.display;
  const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window named = checkWindowOf(*x, display, DefaultRootWindow(display), check);
  if (!named) return false;
  // A window manager that ended left its name behind, naming a window that is gone: the
  // error that reading it brings is not the game's window lost (x11_window_loss.h). Those
  // of earlier requests still go where they went.
  x->sync(display, False);
  const XErrorHandler previous = x->setErrorHandler(ignoreError);
  const bool lives = checkWindowOf(*x, display, named, check) == named;
  x->setErrorHandler(previous);
  return lives;
}

}  // namespace host
