// SPDX-License-Identifier: GPL-3.0-or-later
// The state hash of a running game, as recordings check it and replays report it: every
// field the game keeps, the random generator's state and the machine's.
#pragma once

#include "frame/game_state.h"
#include "host/machine/state_hash.h"

namespace entry {

// The probe looks at `game` whenever it is asked: the game must outlive it.
host::StateProbe stateProbe(game::Game& game);

}  // namespace entry
