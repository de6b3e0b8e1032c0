// SPDX-License-Identifier: GPL-3.0-or-later
// A game pad's buttons and left stick as the keys the program entry gave for the screen in
// progress (PadKeys), pressed and let go of as the keyboard would, whatever the pad's source
// (SDL's game controllers, a browser's pads, a touch screen's buttons): the source says
// which input moved, this says which key that is. Two inputs on one key (the d-pad and the
// stick) hold it down until both let go; an input let go of releases the key it pressed,
// even if the screen changed the keys meanwhile.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

#include "host/machine/keyboard.h"
#include "host/machine/pad_keys.h"

namespace host {

// The buttons, by place (south is the bottom face button: A on most pads).
// Guide (the button in the middle) is the host's: it opens the options, never a key.
enum class PadButton : uint8_t {
  up,
  down,
  left,
  right,
  south,
  east,
  west,
  north,
  start,
  back,
  guide
};
// The left stick's axes; y grows downwards, as on every pad's report.
enum class PadAxis : uint8_t { x, y };

class PadMapping {
 public:
  void setKeys(const PadKeys& keys) { keys_ = keys; }
  // A replay plays the recorded keys alone: nothing the pad does reaches the game.
  void setIgnored(bool ignored) { ignored_ = ignored; }
  // The host's menu: Guide's press is told to `host`, and while `inMenu` every input's press
  // goes there as the button it is (the stick as the d-pad), none to the game. A key held
  // from before is still let go of as usual.
  void setHost(std::function<void(PadButton)> host) { host_ = std::move(host); }
  void setInMenu(bool inMenu) { inMenu_ = inMenu; }

  void button(PadButton button, bool pressed, Keyboard& keyboard);
  // An axis of the stick at `value`, from -32768 to 32767.
  void axis(PadAxis axis, int value, Keyboard& keyboard);
  // The pad is gone: whatever it held is let go, so the game never sees a key stuck down.
  void releaseAll(Keyboard& keyboard);

 private:
  // The buttons in PadButton's order, then the stick's four directions.
  enum Input : uint8_t { stickUp = 11, stickDown, stickLeft, stickRight, inputCount };
  uint8_t keyFor(int input) const;
  void set(int input, bool pressed, Keyboard& keyboard);

  PadKeys keys_;
  bool ignored_ = false;
  std::function<void(PadButton)> host_;
  bool inMenu_ = false;
  std::bitset<inputCount> heldInMenu_;  // pressed while the menu was open
  // The key each input holds down now (0: none), and how many inputs hold each key.
  std::array<uint8_t, inputCount> pressedKey_{};
  std::array<uint8_t, 128> holds_{};
};

}  // namespace host
