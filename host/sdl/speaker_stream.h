// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's changes on their way from the game's virtual clock to the sound device.
//
// The game thread pushes each change with the unit it happened at; the audio thread
// renders them into the device's buffers a fixed small latency behind the unit's place in
// real time. The two clocks are tied through real time: the pacing says when each unit is
// due (an anchor: real time R0 at unit U0), and the device's sample counter is measured
// against real time at every buffer it asks for. No SDL here, so it can be driven by a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/machine/machine.h"
#include "host/machine/speaker_synth.h"

namespace host {

class SpeakerStream {
 public:
  // `bufferFrames`: how many samples the device asks for at a time. A change is heard
  // `latencySeconds()` after its unit is due: one buffer, so that a change made when its
  // unit is due is in hand before the buffer that carries it is rendered, plus a margin for
  // the game thread's lateness and the device's scheduling.
  SpeakerStream(int sampleRate, int bufferFrames);

  double latencySeconds() const { return latency_; }
  // A replay played N times faster: every unit lasts 1/N of its time.
  void setSpeed(int speed);
  // Game thread. The speed changed to `speed` as the replay ran: from unit `unit` on, due at
  // real time `realSeconds` (the anchor and the speed move together, so that no buffer
  // places a note by one and not the other).
  void changeSpeed(int speed, double realSeconds, uint64_t unit);

  // Game thread. Unit `unit` is due at real time `realSeconds`, and every later unit
  // follows at the music clock's pace.
  void setAnchor(double realSeconds, uint64_t unit);
  // Game thread. The speaker changed at `unit` to `divisor` (0 = off).
  void push(uint64_t unit, uint16_t divisor);

  // Audio thread. Fills the next `frames` mono samples; `nowSeconds` is the real time at
  // which the device asked for them.
  void render(int16_t* out, size_t frames, double nowSeconds);

 private:
  struct Change {
    uint64_t unit;
    uint16_t divisor;
  };
  void trackDeviceClock(double nowSeconds, size_t frames);

  const int rate_;
  const double bufferSeconds_;
  const double latency_;
  // Shared between the threads, under the lock.
  double unitSeconds_ = unitSeconds;
  std::mutex lock_;
  std::vector<Change> incoming_;
  bool anchored_ = false;
  double anchorReal_ = 0;
  uint64_t anchorUnit_ = 0;

  // The audio thread's own.
  SpeakerSynth synth_;
  std::vector<Change> pending_;  // taken from incoming_, not yet reached
  uint64_t samplesDone_ = 0;
  bool clockKnown_ = false;
  double sampleZeroReal_ = 0;  // the real time that sample 0 stands for
};

}  // namespace host
