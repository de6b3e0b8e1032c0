// SPDX-License-Identifier: GPL-3.0-or-later
// The tone queue and the player that sounds its entries one music clock unit at a time.
#include "host/machine/tone_queue.h"

namespace host {

void ToneQueue::push(ToneEntry entry) {
  if (entry.divisor < silentDivisor) entry.divisor = silentDivisor;
  waiting_.push_back(entry);
}

void ToneQueue::start(uint64_t unit) {
  const ToneEntry e = waiting_.front();
  waiting_.pop_front();
  current_ = Sounding{e, e.soundingUnits, e.silentUnits};
  speaker(unit, e.soundingUnits > 0 ? e.divisor : silentDivisor);
}

void ToneQueue::playUnit(uint64_t unit) {
  if (!current_) {
    // An entry queued while the player was stopped begins to sound at this unit.
    if (!waiting_.empty()) start(unit);
    return;
  }
  Sounding& s = *current_;
  if (s.soundLeft > 0) {
    if (--s.soundLeft == 0 && s.tailLeft > 0) speaker(unit, silentDivisor);
  } else if (s.tailLeft > 0) {
    --s.tailLeft;
  }
  if (s.soundLeft == 0 && s.tailLeft == 0) {
    current_.reset();
    if (!waiting_.empty()) {
      start(unit);
    } else {
      speaker(unit, 0);
    }
  }
}

void ToneQueue::silence(uint64_t unit) {
  waiting_.clear();
  current_.reset();
  speaker(unit, 0);
}

void ToneQueue::speaker(uint64_t unit, uint16_t divisor) {
  if (divisor == speakerDivisor_) return;
  speakerDivisor_ = divisor;
  if (sink_) sink_(unit, divisor);
}

}  // namespace host
