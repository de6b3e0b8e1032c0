// SPDX-License-Identifier: GPL-3.0-or-later
// The timer event: a handler run every n system ticks while switched on. It is delivered
// only when the game waits, that is between two steps of the game's code, never in the
// middle of a blit, a tone call or a print.
#pragma once

#include <functional>

namespace host {

class TimerEvent {
 public:
  // Sets the handler and a fresh countdown of `intervalTicks`; the event stays as it was
  // (on or off).
  void arm(int intervalTicks, std::function<void()> handler);
  // While off the countdown stands still and a due event that has not run is dropped.
  void switchOn() { on_ = true; }
  void switchOff() {
    on_ = false;
    due_ = false;
  }
  bool isOn() const { return on_; }
  int countdown() const { return countdown_; }
  // What the game's state shows of the event.
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("on", on_);
    visit("countdown", countdown_);
  }

  // What the state shows, and the counts behind it, for the state hash.
  template <class Visitor>
  void visitAllFields(Visitor&& visit) const {
    visitFields(visit);
    visit("reload", reload_);
    visit("due", due_);
    visit("running", running_);
  }

  // One system tick has passed.
  void tick();
  // Runs the handler if the event is due.
  void deliver();

 private:
  std::function<void()> handler_;
  int reload_ = 0;
  int countdown_ = 0;
  bool on_ = false;
  bool due_ = false;
  bool running_ = false;
};

}  // namespace host
