// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/present_schedule.h"

#include "host/machine/render.h"

namespace host {
namespace {

// While the game is behind real time, a changed screen is shown at most this often (about
// 145 times a second), so that a game that draws piece by piece over many units does not
// fall further behind for showing it.
constexpr uint64_t presentEveryUnitsWhenBehind = 4;
// A flash drawn and erased within one step is shown for at least this long: about one
// frame of a 60 Hz display.
constexpr uint64_t heldFrameUnits = 10;

}  // namespace

bool PresentSchedule::due(uint64_t unit, const Display& display, bool onTime) {
  const bool blink = blinkVisible(unit);
  if (blink != blinkPhase_) {
    blinkPhase_ = blink;
    if (display.anyBlinking()) mustPresent_ = true;
  }
  if (overlay_ && overlay_->shows(unit) != overlayShown_) {
    overlayShown_ = !overlayShown_;
    mustPresent_ = true;
  }
  // A frame shown on purpose stays up for a display frame before the next replaces it.
  if (unit < heldUntilUnit_) return false;
  return mustPresent_ ||
         (display.changed() && (onTime || unit - lastShownUnit_ >= presentEveryUnitsWhenBehind));
}

void PresentSchedule::shown(uint64_t unit, Display& display) {
  display.clearChanged();
  mustPresent_ = false;
  lastShownUnit_ = unit;
}

void PresentSchedule::holdShown(uint64_t unit, Display& display) {
  shown(unit, display);
  heldUntilUnit_ = unit + heldFrameUnits;
  mustPresent_ = true;  // what replaces it comes after the hold
}

void PresentSchedule::startAt(uint64_t unit) {
  blinkPhase_ = blinkVisible(unit);
}

}  // namespace host
