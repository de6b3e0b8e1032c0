// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/x11_window_loss.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace host {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::atomic<bool> lost{false};
ErrorHandler previousHandler = nullptr;
std::function<void()> lastWords;

// A request on a window or drawable that no longer exists: the server destroyed ours.
// Any other error is handled as before (SDL's handler, then Xlib's).
int onXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    lost = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

// The connection is gone (the client was killed). Xlib ends the program when this
// returns and nothing more can be done with the display, so the program ends here, as a
// closed window does: at once, status 0.
int onXIoError(Display*) {
  if (lastWords) lastWords();
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

void treatWindowLossAsClose() {
  if (!std::getenv("DISPLAY")) return;
  // The same copy of Xlib that SDL loads; it stays loaded for the program's life.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!xlib) return;
  const auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  const auto setIoError = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setError) previousHandler = setError(onXError);
  if (setIoError) setIoError(onXIoError);
}

bool windowLost() {
  return lost;
}

void setLastWordsOnConnectionLoss(std::function<void()> words) {
  lastWords = std::move(words);
}

}  // namespace host
