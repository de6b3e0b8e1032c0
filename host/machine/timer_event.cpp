// SPDX-License-Identifier: GPL-3.0-or-later
// The timer event's countdown, reload and delivery between two steps of the game.
#include "host/machine/timer_event.h"

#include <utility>

namespace host {

void TimerEvent::arm(int intervalTicks, std::function<void()> handler) {
  handler_ = std::move(handler);
  reload_ = intervalTicks;
  countdown_ = intervalTicks;
  due_ = false;
}

void TimerEvent::tick() {
  if (!on_ || reload_ <= 0) return;
  if (--countdown_ <= 0) {
    countdown_ = reload_;
    due_ = true;
  }
}

void TimerEvent::deliver() {
  // A handler that is already running is not started a second time.
  if (!due_ || !on_ || running_ || !handler_) return;
  due_ = false;
  running_ = true;
  handler_();
  running_ = false;
}

}  // namespace host
