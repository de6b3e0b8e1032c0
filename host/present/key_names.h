// SPDX-License-Identifier: GPL-3.0-or-later
// The names players give the game's keys, for the options' list of keys: a PC scan code as
// the key cap says it (Q, F1), or as the key is called (Space, Up), in the user's language.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The key of scan code `scanCode` (set 1, as the game reads it), as UTF-8.
std::string keyCapName(uint8_t scanCode);

}  // namespace host
