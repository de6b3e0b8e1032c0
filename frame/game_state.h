// The game's variables under their own names, for the snapshots of headless runs.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "frame/game.h"

namespace game {

void describeState(const Game& game, nlohmann::json& out);

}  // namespace game
