// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's game pads (page/gamepad.js reads them), fed to the shared pad mapping
// (host/present/pad_mapping.h) as the window feeds SDL's: the d-pad and the left stick
// move, the face buttons, Start and Back press the keys the program entry gave for the
// screen in progress. The pads are read at the game's own steps, only while one is there.
#pragma once

#include <array>
#include <cstdint>

#include "host/machine/keyboard.h"
#include "host/machine/pad_keys.h"
#include "host/present/pad_mapping.h"

namespace host {

class PagePads {
 public:
  // Buttons and the stick held as the game starts do nothing until they are let go: a Back
  // held to the end of a replay must not end the game that follows it, nor the A that
  // started a game start its championship.
  PagePads();

  void setKeys(const PadKeys& keys) { mapping_.setKeys(keys); }
  void setIgnored(bool ignored) { mapping_.setIgnored(ignored); }
  // The mapping the host steers into its options.
  PadMapping& mapping() { return mapping_; }
  // Reads the pads as they are now, and presses and lets go of what changed since the last
  // reading. Between two of the game's steps, so that each change is seen by one.
  void poll(Keyboard& keyboard);
  // Whether a pad was there at the last reading.
  bool present() const { return present_; }

 private:
  // The buttons in PadButton's order, Guide the last, then the stick's x and y (-32768 to
  // 32767).
  static constexpr int buttonCount = static_cast<int>(PadButton::guide) + 1;
  using Reading = std::array<int32_t, buttonCount + 2>;

  PadMapping mapping_;
  Reading last_{};      // as the mapping was last given them
  Reading heldOver_{};  // held as the game started: left out until let go
  bool present_ = false;
};

}  // namespace host
