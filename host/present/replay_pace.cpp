// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/replay_pace.h"

#include <algorithm>

#include "host/machine/messages.h"

namespace host {

// Looks a viewer's key up in a table of controls, applies the control to the pause, speed and end
// state, and words the resulting pace as a notice.
std::optional<ReplayControl> replayControlFor(uint8_t usage) {
  const auto* key = std::find_if(replayKeys.begin(), replayKeys.end(),
                                 [usage](const ReplayKey& k) { return k.usage == usage; });
  if (key == replayKeys.end()) return std::nullopt;
  return key->control;
}

void ReplayPace::choose(int speed) {
  // A speed chosen while paused goes on at once: the viewer wants to see it.
  paused_ = false;
  // Choosing 2 while paused at 2x only resumes: speedChanged_ is left as it was.
  if (speed == speed_) return;
  speed_ = speed;
  speedChanged_ = true;
}

std::string ReplayPace::apply(ReplayControl control) {
  switch (control) {
    case ReplayControl::pause:
      paused_ = !paused_;
      break;
    case ReplayControl::speed1:
      choose(1);
      break;
    case ReplayControl::speed2:
      choose(2);
      break;
    case ReplayControl::speed4:
      choose(4);
      break;
    case ReplayControl::end:
      // Only a request is recorded here; pause and speed keep their values.
      endAsked_ = true;
      return "";
  }
  return replayPaceNotice(paused_, speed_);
}

std::string replayPaceNotice(bool paused, int speed) {
  // Pause takes precedence: paused at 4x, the notice omits the speed, which shows again on
  // resuming.
  if (paused) return tr("replay paused");
  return formatMessage(tr("replay at %dx"), speed);
}

}  // namespace host
