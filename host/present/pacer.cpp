// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/pacer.h"

#include "host/machine/machine.h"

namespace host {
namespace {

// The game may run this far ahead of real time before it is put to sleep: a few units, so
// that a busy poll sleeps in slices of about 7 ms instead of once per unit.
constexpr double sleepAheadSeconds = 4 * unitSeconds;
// Behind real time by more than this (the window was dragged, the machine suspended, the
// page stalled), the clock starts afresh from now rather than racing to make up the time.
constexpr double stallSeconds = 0.25;

}  // namespace

double Pacer::unitSecondsAt(double speed) {
  return unitSeconds / speed;
}

void Pacer::anchor(double now, uint64_t unit) {
  anchored_ = true;
  anchorReal_ = now;
  anchorUnit_ = unit;
}

Pace Pacer::step(uint64_t unit, double now) {
  Pace pace;
  if (!anchored_) {
    anchor(now, unit);
    pace.restarted = true;
  }
  double due = dueAt(unit);
  if (now - due > stallSeconds) {
    anchor(now, unit);
    pace.restarted = true;
    due = now;
  }
  pace.ahead = due - now;
  pace.sleep = pace.ahead > sleepAheadSeconds;
  pace.onTime = pace.ahead > -unitSeconds;
  return pace;
}

}  // namespace host
