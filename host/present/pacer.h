// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of real time, for a backend that shows the game as it runs: the virtual clock's
// units mapped onto a steady clock, and what that says of the moment (sleep, or run on; on
// time or behind). Times are seconds of any steady clock the backend reads; the pacer reads
// none itself, so it is the same in the window and the page.
#pragma once

#include <cstdint>

namespace host {

// Where the game stands against real time at one of its steps.
struct Pace {
  double ahead = 0;        // how far the unit is ahead of real time (negative: behind)
  bool sleep = false;      // ahead enough to sleep until `ahead` has passed
  bool onTime = true;      // not behind by a unit or more
  bool restarted = false;  // the mapping started afresh at this step (first step, or a stall)
};

class Pacer {
 public:
  // `speed`: a replay played N times faster, each unit lasting 1/N of its time.
  explicit Pacer(double speed = 1.0) : secondsPerUnit_(unitSecondsAt(speed)) {}

  // Each unit lasts 1/`speed` of its time (a replay's viewer chose another speed); anchored
  // afresh with it, so that the units to come are due by the new speed from where they are.
  void setSpeed(double speed) { secondsPerUnit_ = unitSecondsAt(speed); }

  // The step the game has reached, `unit`, at real time `now`.
  Pace step(uint64_t unit, double now);

  // From now on, `unit` is due at real time `now` (after a pause, or for the sound's sake).
  void anchor(double now, uint64_t unit);
  // The next step starts the mapping afresh (the clock stood still meanwhile).
  void forget() { anchored_ = false; }
  bool anchored() const { return anchored_; }
  double anchorReal() const { return anchorReal_; }
  uint64_t anchorUnit() const { return anchorUnit_; }
  // The real time `unit` is due at, as the mapping stands.
  double timeOf(uint64_t unit) const { return dueAt(unit); }

 private:
  static double unitSecondsAt(double speed);
  double dueAt(uint64_t unit) const {
    return anchorReal_ + double(int64_t(unit - anchorUnit_)) * secondsPerUnit_;
  }

  double secondsPerUnit_;
  bool anchored_ = false;
  double anchorReal_ = 0;
  uint64_t anchorUnit_ = 0;
};

}  // namespace host
