// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's sound for the page, rendered on the game's virtual clock: sample n stands for
// virtual time n / rate, exactly as in the headless WAV, so the page plays the same samples.
// The game side asks for the samples up to the unit it has reached and hands them to the
// browser's audio thread, which keeps a small buffer ahead of the sound card. While the clock
// stands still (the tab hidden) no samples are made and the sound goes quiet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/machine/speaker_synth.h"

namespace host {

class SpeakerFeed {
 public:
  // Sound starts at `unit`: samples are made from then on, none for the time before.
  SpeakerFeed(int sampleRate, uint64_t unit);

  int sampleRate() const { return synth_.sampleRate(); }
  // The speaker changed at `unit` to `divisor` (0 = off).
  void push(uint64_t unit, uint16_t divisor);
  // Appends the samples from the last call up to `unit`, each change at its own sample.
  void renderUpTo(uint64_t unit, std::vector<int16_t>& out);

 private:
  struct Change {
    uint64_t unit;
    uint16_t divisor;
  };
  uint64_t sampleAt(uint64_t unit) const;

  SpeakerSynth synth_;
  uint64_t firstUnit_;
  uint64_t samplesDone_ = 0;
  std::vector<Change> pending_;
};

}  // namespace host
