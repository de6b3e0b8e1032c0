// SPDX-License-Identifier: GPL-3.0-or-later
// What a game pad presses on each of the game's screens.
#pragma once

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/machine/pad_keys.h"

namespace entry {

// The keys a pad presses on `screen`: the chosen control keys, or in the main menu its lines.
host::PadKeys padKeysFor(const game::Game& game, game::Screen screen);

}  // namespace entry
