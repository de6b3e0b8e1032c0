// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's square wave rendered into samples, with band-limited edges and a gentle filter.
#include "host/machine/speaker_synth.h"

#include <algorithm>
#include <cmath>

#include "host/machine/tone_queue.h"

namespace host {
namespace {

constexpr float volume = 0.22f;  // a square wave is loud: keep well below full scale
constexpr double highPassHz = 120.0;
constexpr double lowPassHz = 5000.0;
constexpr double rampSeconds = 0.0008;
constexpr double pi = 3.14159265358979323846;

// The correction that turns a hard step into a band-limited one, for a sample at phase
// distance t from the edge, measured in samples' worth of phase dt.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SpeakerSynth::SpeakerSynth(int sampleRate) : rate_(sampleRate) {
  gainStep_ = static_cast<float>(1.0 / (rampSeconds * rate_));
  const double rcHigh = 1.0 / (2 * pi * highPassHz);
  highPassCoeff_ = static_cast<float>(rcHigh / (rcHigh + 1.0 / rate_));
  lowPassCoeff_ = static_cast<float>(1.0 - std::exp(-2 * pi * lowPassHz / rate_));
}

void SpeakerSynth::setDivisor(uint16_t divisor) {
  const double hz = divisor == 0 ? 0.0 : double(timerClockHz) / divisor;
  // Above about 0.45 of the sample rate nothing can be carried faithfully: silence.
  if (hz <= 0.0 || hz >= 0.45 * rate_ || hz >= 20000.0) {
    increment_ = 0;
    return;
  }
  increment_ = hz / rate_;
}

float SpeakerSynth::next() {
  double wave = 0;
  if (increment_ > 0) {
    wave = phase_ < 0.5 ? 1.0 : -1.0;
    wave += polyBlep(phase_, increment_);
    wave -= polyBlep(std::fmod(phase_ + 0.5, 1.0), increment_);
    phase_ += increment_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    gain_ = std::min(1.0f, gain_ + gainStep_);
  } else {
    gain_ = std::max(0.0f, gain_ - gainStep_);
    // The wave keeps its last level while it fades, so stopping is a ramp, not a step.
    if (gain_ > 0) wave = phase_ < 0.5 ? 1.0 : -1.0;
  }
  const float in = static_cast<float>(wave) * gain_;
  highPassState_ = highPassCoeff_ * (highPassState_ + in - highPassPrevIn_);
  highPassPrevIn_ = in;
  lowPass1_ += lowPassCoeff_ * (highPassState_ - lowPass1_);
  lowPass2_ += lowPassCoeff_ * (lowPass1_ - lowPass2_);
  return lowPass2_ * volume;
}

void SpeakerSynth::render(int16_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const float v = std::clamp(next(), -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
  }
}

}  // namespace host
