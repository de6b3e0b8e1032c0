// SPDX-License-Identifier: GPL-3.0-or-later
// A recording replayed on the window, the page or any backend: the script's actions at their
// units, its checks compared with the game's state hash, then the backend's own work.
#pragma once

#include "frame/game.h"
#include "host/machine/machine.h"
#include "host/run/replay_backend.h"
#include "host/script/script_player.h"

namespace run {

class Replay {
 public:
  Replay(host::ScriptPlayer::ActionFeed feed, game::Game& game, host::Backend& shown);
  // The backend takes the player's address: it stays where it was made.
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  host::ScriptPlayer& player() { return player_; }
  // What the machine runs on while the recording replays.
  host::Backend& backend() { return backend_; }

 private:
  host::ScriptPlayer player_;
  host::ReplayBackend backend_;
};

}  // namespace run
