// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a game's state keeps at every pass, whatever keys are pressed: no more hits
// than launches, the sight inside the field, no block drawn outside the screen.
#pragma once

#include <optional>
#include <string>

#include "frame/game.h"

namespace fuzzing {

// The first rule the state breaks, described, or nothing.
std::optional<std::string> brokenInvariant(const game::Game& game);

}  // namespace fuzzing
