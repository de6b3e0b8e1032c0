// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/entry/state_probe.h"

#include <string>

namespace entry {

// Pairs two callbacks on the same game: one rehashes fields, random state and machine in that
// fixed order, the other copies the screen's text.
host::StateProbe stateProbe(game::Game& game) {
  return {[&game] {
            host::StateHash hash;
            game::visitState(game, hash);
            hash("randomState", game.random.rawState());
            host::hashMachine(game.machine, hash);
            return hash.value();
          },
          [&game] { return std::string(game.screen); }};
}

}  // namespace entry
