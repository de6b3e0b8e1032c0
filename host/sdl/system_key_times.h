// SPDX-License-Identifier: GPL-3.0-or-later
// When a key event really happened. SDL stamps its key events as it fetches them from the
// system, so a press and a release that waited together (while the game drew a slow frame,
// or the machine was busy) come with one time. The X server stamps each key event as the
// key moves, in milliseconds of its own clock: that time, carried onto the steady clock, is
// the key's. Elsewhere (Windows, Wayland, SDL's dummy driver) nothing is known beyond SDL's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace host {

class SystemKeyTimes {
 public:
  // Asks SDL for the system's own events, where they say when a key moved.
  static void watch();
  // A system event, fetched at `now` (seconds of the steady clock; the same for all the
  // events of one fetch): the time of a key event in it is kept for the key event SDL makes
  // of it, which comes next.
  void seen(const SDL_SysWMEvent& event, double now);
  // When the key event SDL has just made (a press or a release) happened, if the system said.
  std::optional<double> take(bool pressed) {
    std::optional<double> time;
    if (keptPressed_ == pressed) time = kept_;
    kept_.reset();
    return time;
  }

 private:
  // The server's time in seconds, from its 32-bit milliseconds that wrap every 49 days.
  double serverSeconds(uint32_t milliseconds);

  std::optional<double> kept_;
  bool keptPressed_ = false;
  std::optional<uint32_t> lastServerMilliseconds_;
  int64_t serverMilliseconds_ = 0;
  // The steady clock's time less the server's: the least seen, that of the event fetched
  // soonest after it happened (the server's clock and the steady clock need not be one).
  std::optional<double> offset_;
  std::optional<double> fetchedAt_;  // the fetch of the last key event, and the one before
  double earlierFetchAt_ = -std::numeric_limits<double>::infinity();
  double fetchOffset_ = 0;  // the offset the events of the last fetch are taken with
};

}  // namespace host
