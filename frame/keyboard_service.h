// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard state service TECLADO and the wait for a fresh key press. Results are
// left in the service bytes at the top of the graphics bank and read back from there.
#pragma once

#include <cstdint>

#include "frame/game.h"
#include "host/machine/memory_map.h"

namespace game {

enum KeyboardOperation : int16_t {
  restoreKeyboard = 0,
  installKeyboard = 1,
  findFirstKey = 2,
  clearKeyTable = 3,
  countKeysDown = 4,
};

using host::firstKeyDownOffset;
using host::keyDownTableOffset;
using host::keysDownCountOffset;
using host::savedVectorOffset;
inline constexpr uint8_t noKeyDown = 128;

// Only the low byte of the operation selects what is done; other values do nothing.
void TECLADO(host::Machine& machine, int16_t operation);

uint8_t firstKeyDown(const host::Machine& machine);
uint8_t keysDownCount(const host::Machine& machine);

// Waits until every key is released, then until some key is held; the key that ends the
// wait is still held for the next reader.
void waitForKey(host::Machine& machine);

}  // namespace game
