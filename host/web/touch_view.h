// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's touch controls must know of the game as it goes, handed to the page
// (Module.cazaPage.touchView) whenever it changes: the screen in progress, the sight, whether
// the player's pause holds or a name is being typed, the page's key for each control key as
// the player has them now, and the round's shots and hits (the phone vibrates with them).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/machine/machine.h"

namespace host {

struct TouchView {
  std::string_view screen;
  int sightRow = 0;
  int sightCol = 0;
  int sightSpeed = 1;
  bool paused = false;
  int shotsFired = 0;
  int hits = 0;  // targets of every kind
  // The control keys' entries in the key-down table (bare scan codes while being redefined).
  std::array<uint16_t, 6> keyAddresses{};
};

void tellTouchView(const Machine& m, const TouchView& view);

}  // namespace host
