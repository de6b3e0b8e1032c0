// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <limits>

#include "host/sdl/system_key_times.h"

namespace host {

namespace {

// Once the system's events are switched on, SDL queues every X event as one, and each event
// queued wakes the thread that waits for events with an X message of its own, which is an
// event again: while a key repeats, the two keep each other going thousands of times a
// second, at the X server's cost too. Only the key events are wanted: the others are
// dropped before they are queued.
int keepOnlyKeyEvents(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* msg = event->syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return 0;
  const int type = msg->msg.x11.event.type;
  return type == KeyPress || type == KeyRelease ? 1 : 0;
}

}  // namespace

void SystemKeyTimes::watch() {
  SDL_SetEventFilter(keepOnlyKeyEvents, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

double SystemKeyTimes::serverSeconds(uint32_t milliseconds) {
  if (lastServerMilliseconds_) {
    serverMilliseconds_ += static_cast<int32_t>(milliseconds - *lastServerMilliseconds_);
  } else {
    serverMilliseconds_ = milliseconds;
  }
  lastServerMilliseconds_ = milliseconds;
  return double(serverMilliseconds_) / 1000.0;
}

void SystemKeyTimes::seen(const SDL_SysWMEvent& event, double now) {
  kept_.reset();
  const SDL_SysWMmsg* msg = event.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = msg->msg.x11.event;
  if (x.type != KeyPress && x.type != KeyRelease) return;
  const double server = serverSeconds(static_cast<uint32_t>(x.xkey.time));
  const double lag = now - server;
  // The events of one fetch share one offset, the best known as it began: after a stall,
  // they keep their distances even where the offset was not yet known well (the first key
  // events of a run), which may put the later ones a little after now, as they were typed.
  if (now != fetchedAt_) {
    if (fetchedAt_) earlierFetchAt_ = *fetchedAt_;
    fetchedAt_ = now;
    fetchOffset_ = std::min(offset_.value_or(lag), lag);
  }
  offset_ = std::min(offset_.value_or(lag), lag);
  // Every event of this fetch came after the fetch before it: a server's clock gone astray
  // cannot hold a key back for longer than the time since.
  kept_ = std::min(server + fetchOffset_, now + (now - earlierFetchAt_));
  keptPressed_ = x.type == KeyPress;
}

}  // namespace host
