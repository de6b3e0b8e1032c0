// SPDX-License-Identifier: GPL-3.0-or-later
// A tap always reaches the game, as the keyboard interrupt delivered it: the round reads
// its keys once a system tick, so a key's release that comes before the game has run the
// pass of a tick with the key down (a quick tap, a finger's tap on a touch button, or a press
// and release that both arrived while the host was busy) waits until that pass has run; a
// press that comes before the game has run a step with the key up waits for that step. Every
// key event behind one that waits waits with it, so that their order holds. Both backends
// apply their key events through it, where live keys become the game's (and a recording's)
// events: a replay gives the game its events at their units, as they were seen.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "host/machine/machine.h"

namespace host {

class TapKeeper {
 public:
  // Asked as a key event (by its USB usage) is about to be applied at `unit`: false if it
  // must wait for a later one.
  bool mayApply(uint8_t usage, bool pressed, uint64_t unit) {
    if (unit != unit_) {
      unit_ = unit;
      releasedThisStep_.reset();
    }
    if (pressed) {
      // A release undone before the game has looked: the gap between two taps would be lost.
      if (releasedThisStep_.test(usage)) return false;
      // The first tick at or after the press is the first pass to read it; its release may
      // come in the step after that tick's.
      releasableFrom_[usage] = (unit + unitsPerTick - 1) / unitsPerTick * unitsPerTick + 1;
      return true;
    }
    if (unit < releasableFrom_[usage]) return false;
    releasedThisStep_.set(usage);
    return true;
  }

 private:
  uint64_t unit_ = 0;
  std::bitset<256> releasedThisStep_;
  std::array<uint64_t, 256> releasableFrom_{};
};

}  // namespace host
