// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/x11_window_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/sdl/xlib_calls.h"

namespace host {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

std::atomic<bool> lost{false};
std::atomic<bool> disconnected{false};
ErrorHandler previousHandler = nullptr;
std::function<void()> lastWords;
// Xlib 1.7 and later let a program live on after its connection is gone.
SetIoErrorExitHandler setIoErrorExit = nullptr;
std::atomic<bool> livesOn{false};

// A request on a window or drawable that no longer exists: the server destroyed ours.
// From then on every error is about what went with it (a GC that SDL asked for on the
// window just destroyed, and frees as it stops). Any other error is handled as before
// (SDL's handler, then Xlib's).
int onXError(Display* display, XErrorEvent* error) {
  if (lost || error->error_code == BadWindow || error->error_code == BadDrawable) {
    lost = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

// Xlib's last step after a lost connection is to end the program; this one returns, and
// the display, marked dead, answers nothing from then on.
void liveOn(Display*, void*) {}

// The connection is gone (the client was killed, the server ended). With the window's
// connection set to live on, the game ends as a closed window does, through its own
// ending: a recording gets its end line, the save is written, status 0. Otherwise (an Xlib
// too old for it) the program ends here at once, still with status 0.
int onXIoError(Display*) {
  lost = true;
  disconnected = true;
  if (livesOn) return 0;
  if (lastWords) lastWords();
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

void treatWindowLossAsClose() {
  if (!std::getenv("DISPLAY")) return;
  const auto setError = xlibCall<SetErrorHandler>("XSetErrorHandler");
  const auto setIoError = xlibCall<SetIoErrorHandler>("XSetIOErrorHandler");
  setIoErrorExit = xlibCall<SetIoErrorExitHandler>("XSetIOErrorExitHandler");
  if (setError) previousHandler = setError(onXError);
  if (setIoError) setIoError(onXIoError);
}

void liveOnAfterConnectionLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!setIoErrorExit || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  // Xlib looks at it before its error handler runs: it is set now, on the connection.
  setIoErrorExit(info.info.x11.display, liveOn, nullptr);
  livesOn = true;
}

bool windowLost() {
  return lost;
}

bool connectionLost() {
  return disconnected;
}

void setLastWordsOnConnectionLoss(std::function<void()> words) {
  lastWords = std::move(words);
}

}  // namespace host
