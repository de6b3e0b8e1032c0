// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's changes rendered into samples as the virtual clock passes them.
#include "host/web/speaker_feed.h"

#include <algorithm>

#include "host/machine/machine.h"

namespace host {

SpeakerFeed::SpeakerFeed(int sampleRate, uint64_t unit) : synth_(sampleRate), firstUnit_(unit) {}

uint64_t SpeakerFeed::sampleAt(uint64_t unit) const {
  // Guards the unsigned subtraction from wrapping. Later units round to the nearest sample: 0.01 s
  // at 48000 Hz gives 480.
  if (unit <= firstUnit_) return 0;
  return static_cast<uint64_t>(
      static_cast<double>(unit - firstUnit_) * unitSeconds * synth_.sampleRate() + 0.5);
}

// Changes must come in unit order, since renderUpTo stops at the first one beyond its target.
void SpeakerFeed::push(uint64_t unit, uint16_t divisor) {
  pending_.push_back({unit, divisor});
}

void SpeakerFeed::renderUpTo(uint64_t unit, std::vector<int16_t>& out) {
  const uint64_t first = samplesDone_;
  // A unit at or before the last one rendered adds no samples.
  const uint64_t end = std::max(sampleAt(unit), first);
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(end - first));
  // Renders on to sample `to`, into its place in `out`.
  const auto renderTo = [&](uint64_t to) {
    synth_.render(out.data() + start + (samplesDone_ - first),
                  static_cast<size_t>(to - samplesDone_));
    samplesDone_ = to;
  };
  size_t taken = 0;
  for (; taken < pending_.size() && pending_[taken].unit <= unit; ++taken) {
    // Samples before the change are rendered with the old divisor. A change that comes late, its
    // sample already made, takes effect at the next sample.
    renderTo(std::clamp(sampleAt(pending_[taken].unit), samplesDone_, end));
    synth_.setDivisor(pending_[taken].divisor);
  }
  renderTo(end);
  // Changes later than `unit` stay queued for the next call.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace host
