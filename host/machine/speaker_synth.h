// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker as sound: a square wave at 1,193,182 / divisor Hz, switched at the exact
// times the tone player switches it. Each edge is band-limited (a polynomial step), so
// high notes do not fold back into whistles; a pitch above what the sample rate carries
// (the silent divisor's 33 kHz among them) is silence. A gentle filter gives the small
// speaker's sound, and short ramps keep note starts and ends from clicking.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

class SpeakerSynth {
 public:
  explicit SpeakerSynth(int sampleRate);

  int sampleRate() const { return rate_; }
  // From the next sample on, the speaker plays `divisor` (0 = off).
  void setDivisor(uint16_t divisor);
  void render(int16_t* out, size_t count);

 private:
  float next();

  int rate_;
  double increment_ = 0;  // phase per sample; 0 while silent
  double phase_ = 0;
  float gain_ = 0;  // ramps towards 1 while sounding, 0 while silent
  float gainStep_;
  float highPassState_ = 0, highPassPrevIn_ = 0, highPassCoeff_;
  float lowPass1_ = 0, lowPass2_ = 0, lowPassCoeff_;
};

}  // namespace host
