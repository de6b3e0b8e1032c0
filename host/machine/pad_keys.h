// SPDX-License-Identifier: GPL-3.0-or-later
// What a game pad presses: the keys the game answers to on the screen in progress, as PC
// scan codes (0: nothing). The program entry fills it from the game's chosen control keys
// whenever a screen begins, so a redefinition moves the pad with it; a backend only turns
// its pad's buttons into these keys, and the game sees nothing but key presses.
#pragma once

#include <cstdint>

namespace host {

struct PadKeys {
  uint8_t up = 0, down = 0, left = 0, right = 0;     // the d-pad and the left stick
  uint8_t south = 0, east = 0, west = 0, north = 0;  // the four face buttons (A B X Y)
  uint8_t start = 0, back = 0;
  bool operator==(const PadKeys&) const = default;
};

}  // namespace host
