// SPDX-License-Identifier: GPL-3.0-or-later
// Key events reach the game when they happened, as the keyboard interrupt delivered them,
// not when the host got round to them. Each event carries its time on the pacer's clock and
// is applied at the first unit that the pacer maps to that time or later, after every event
// before it; a press is held until the pass of a system tick has read it, and a release and
// the next press never come in one step, so a tap is always seen (tap_keeper.h). While the game
// runs behind (a slow frame, a stalled page) it makes up the units quickly, and the events fall on
// the units they belong to, spaced as they were typed instead of all at once. When the clock starts
// afresh (after a stall, a pause, the tab or the focus away), the events still waiting from before
// keep their spacing: the first of them comes at the restart, the others as long after it as they
// came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

#include "host/present/tap_keeper.h"

namespace host {

class Pacer;

struct TimedKey {
  uint8_t usage = 0;  // USB HID usage; 0 for a key the rule need not hold back
  bool pressed = false;
  double time = 0;  // when it happened, in seconds of the pacer's clock
};

class KeyTimeline {
 public:
  // A key event, in the order they came.
  void push(const TimedKey& key);
  // An event that goes at once after the key event before it (the text a press types).
  void pushFollower();
  // The game has reached `unit`, which `pacer` maps onto real time: how many of the events
  // at the front are to be applied now, in their order (and are taken off).
  size_t takeDue(uint64_t unit, const Pacer& pacer);
  bool empty() const { return waiting_.empty(); }

 private:
  struct Entry {
    TimedKey key;
    bool follower = false;
  };
  void noticeRestart(const Pacer& pacer);
  double afterRestart(double time);

  std::deque<Entry> waiting_;
  TapKeeper taps_;
  // The pacer's anchor as last seen: when it moves, the clock has started afresh.
  std::optional<std::pair<double, uint64_t>> anchor_;
  double restartedAt_ = -std::numeric_limits<double>::infinity();
  // How far the events older than the restart are moved on, once the first is known.
  std::optional<double> olderMovedBy_;
};

}  // namespace host
