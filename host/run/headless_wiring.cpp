// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/run/headless_wiring.h"

#include "frame/game_state.h"
#include "host/entry/state_probe.h"

namespace run {

// Hands a headless backend the game's fields and its state probe; the fields callback holds a
// reference, so the game must outlive it.
host::StateFields stateFieldsOf(game::Game& game) {
  return [&game](host::JsonFields& out) { game::visitState(game, out); };
}

void wireState(host::HeadlessBackend& backend, game::Game& game) {
  backend.setStateFields(stateFieldsOf(game));
  backend.setStateProbe(entry::stateProbe(game));
}

}  // namespace run
