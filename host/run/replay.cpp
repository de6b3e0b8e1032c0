// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/run/replay.h"

#include "host/entry/state_probe.h"

namespace run {

// Sets the player in front of the shown backend and gives it the game's state probe.
Replay::Replay(host::ScriptPlayer::ActionFeed feed, game::Game& game, host::Backend& shown)
    : player_(std::move(feed)), backend_(player_, shown) {
  player_.setStateProbe(entry::stateProbe(game));
}

}  // namespace run
