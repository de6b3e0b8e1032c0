// SPDX-License-Identifier: GPL-3.0-or-later
// A tap always reaches the game, as the keyboard interrupt delivered it: a key's release
// that comes before the game has run a step with the key down (a quick tap, or a press and
// release that both arrived while the host was busy) waits for that step, and so does a
// press that comes before the game has seen the key up; every key event behind one that
// waits waits with it, so that their order holds. Both backends apply their key
// events through it.
#pragma once

#include <bitset>
#include <cstdint>

namespace host {

class TapKeeper {
 public:
  // Asked as a key event (by its USB usage) is about to be applied: false if it must wait
  // for the game's next step.
  bool mayApply(uint8_t usage, bool pressed) {
    // A press undone, or a release undone, before the game has looked: a tap or the gap
    // between two taps would be lost.
    if ((pressed ? releasedThisStep_ : pressedThisStep_).test(usage)) return false;
    (pressed ? pressedThisStep_ : releasedThisStep_).set(usage);
    return true;
  }
  // The game has run a step since the key events were last applied.
  void stepRan() {
    pressedThisStep_.reset();
    releasedThisStep_.reset();
  }

 private:
  std::bitset<256> pressedThisStep_;
  std::bitset<256> releasedThisStep_;
};

}  // namespace host
