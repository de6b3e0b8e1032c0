// SPDX-License-Identifier: GPL-3.0-or-later
// When a backend shows the picture: right after the step that changed the screen (while the
// game is behind real time, not more often than every few units), whenever the window or
// canvas needs drawing again, when blinking text flips; and a flash shown on purpose
// (presentNow) is held up for a display frame before anything replaces it.
#pragma once

#include <cstdint>

#include "host/machine/display.h"
#include "host/present/overlay.h"

namespace host {

class PresentSchedule {
 public:
  // Whether to show the picture at `unit`; `onTime` is the pacer's (a backend that shows
  // only as it hands its thread back passes true).
  bool due(uint64_t unit, const Display& display, bool onTime);
  // The picture of `unit` was shown.
  void shown(uint64_t unit, Display& display);
  // The picture of `unit` was shown on purpose: it stays up for a display frame.
  void holdShown(uint64_t unit, Display& display);
  // The window or canvas lost its picture (exposed, resized...): it is drawn at the next step.
  void redraw() { mustPresent_ = true; }
  bool mustPresent() const { return mustPresent_; }
  // The blink's phase the picture starts in.
  void startAt(uint64_t unit);
  // The notices drawn over the picture: shown again whenever one comes or goes.
  void setOverlay(const Overlay* overlay) { overlay_ = overlay; }

 private:
  bool mustPresent_ = true;
  bool blinkPhase_ = true;
  uint64_t lastShownUnit_ = 0;
  uint64_t heldUntilUnit_ = 0;
  const Overlay* overlay_ = nullptr;
  bool overlayShown_ = false;
};

}  // namespace host
