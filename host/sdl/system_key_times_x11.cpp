// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <limits>

#include "host/sdl/system_key_times.h"

namespace host {

void SystemKeyTimes::watch() {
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
