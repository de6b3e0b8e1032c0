// SPDX-License-Identifier: GPL-3.0-or-later
// The game seen by the headless backend: what its snapshots write of the state and what its
// checks compare. The program's headless runs and the hall's replays are wired the same way,
// so a recording the one plays is judged by the other against the very same hash.
#pragma once

#include "frame/game.h"
#include "host/headless/headless_backend.h"

namespace run {

// What the snapshots write of the game's state.
host::StateFields stateFieldsOf(game::Game& game);

// What the script's snapshots and checks see of the game.
void wireState(host::HeadlessBackend& backend, game::Game& game);

}  // namespace run
