// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's changes handed from the game thread to the audio thread and rendered there.
#include "host/sdl/speaker_stream.h"

#include <algorithm>
#include <cmath>

#include "host/machine/machine.h"

namespace host {
namespace {

// Slack for the game thread waking a little late and the device asking a little early.
constexpr double latencyMargin = 0.005;
// The device clock and the system clock drift apart by a few parts in 10,000 at most;
// the mapping may creep this fast towards later times (see trackDeviceClock).
constexpr double creepPerSecond = 0.010;
// Changes waiting while the device takes nothing (it has stopped asking): at one change
// per unit this is half a minute, all of it long past.
constexpr size_t maxWaiting = 16384;

}  // namespace

SpeakerStream::SpeakerStream(int sampleRate, int bufferFrames)
    : rate_(sampleRate),
      bufferSeconds_(double(bufferFrames) / sampleRate),
      latency_(bufferSeconds_ + latencyMargin),
      synth_(sampleRate) {
  incoming_.reserve(1024);
  pending_.reserve(4096);
}

void SpeakerStream::setAnchor(double realSeconds, uint64_t unit) {
  std::lock_guard guard(lock_);
  anchored_ = true;
  anchorReal_ = realSeconds;
  anchorUnit_ = unit;
}

void SpeakerStream::setSpeed(int speed) {
  std::lock_guard guard(lock_);
  unitSeconds_ = unitSeconds / speed;
}

void SpeakerStream::changeSpeed(int speed, double realSeconds, uint64_t unit) {
  std::lock_guard guard(lock_);
  unitSeconds_ = unitSeconds / speed;
  anchored_ = true;
  anchorReal_ = realSeconds;
  anchorUnit_ = unit;
}

void SpeakerStream::push(uint64_t unit, uint16_t divisor) {
  std::lock_guard guard(lock_);
  if (incoming_.size() >= maxWaiting) {
    // Past changes are applied at once, one over the other: only the last one counts.
    incoming_.erase(incoming_.begin(), incoming_.end() - 1);
  }
  incoming_.push_back({unit, divisor});
}

// Which real time each sample stands for. Every buffer gives a measure: the time it was
// asked for, less its first sample's place in time. The device asks at uneven moments
// (two buffers at once to fill up, a late one after a busy spell), so the mapping keeps
// to the earliest measure: no buffer is then asked for before the time its first sample
// stands for, and a change pushed by its due time is always in hand in time. It may creep
// later slowly, to follow the device clock's drift; a big jump (the device stalled and
// its clock fell behind) is taken at once.
void SpeakerStream::trackDeviceClock(double nowSeconds, size_t frames) {
  const double measured = nowSeconds - double(samplesDone_) / rate_;
  const double jump = std::max(0.05, 3 * bufferSeconds_);
  if (!clockKnown_ || measured - sampleZeroReal_ > jump) {
    sampleZeroReal_ = measured;
    clockKnown_ = true;
    return;
  }
  sampleZeroReal_ = std::min(measured, sampleZeroReal_ + creepPerSecond * double(frames) / rate_);
}

void SpeakerStream::render(int16_t* out, size_t frames, double nowSeconds) {
  bool anchored;
  double anchorReal;
  uint64_t anchorUnit;
  double secondsPerUnit;
  {
    std::lock_guard guard(lock_);
    secondsPerUnit = unitSeconds_;
    pending_.insert(pending_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
    anchored = anchored_;
    anchorReal = anchorReal_;
    anchorUnit = anchorUnit_;
  }
  trackDeviceClock(nowSeconds, frames);

  size_t done = 0;
  size_t taken = 0;
  if (anchored) {
    for (; taken < pending_.size(); ++taken) {
      const Change& c = pending_[taken];
      // Units before the anchor (a stall re-anchored the pacing) land in the past.
      const double unitsAfterAnchor = double(int64_t(c.unit - anchorUnit));
      const double heardAt = anchorReal + unitsAfterAnchor * secondsPerUnit + latency_;
      const double sample = (heardAt - sampleZeroReal_) * rate_ - double(samplesDone_);
      if (sample >= double(frames)) break;
      // A change whose time has already gone by is applied at once.
      const size_t at = std::max(done, sample <= 0 ? size_t{0} : size_t(std::lround(sample)));
      synth_.render(out + done, std::min(at, frames) - done);
      done = std::min(at, frames);
      synth_.setDivisor(c.divisor);
    }
  }
  synth_.render(out + done, frames - done);
  samplesDone_ += frames;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace host
