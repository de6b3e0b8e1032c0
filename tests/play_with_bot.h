// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game played in-process with the hunter bot at the keys, as the championship
// tests of the program and of the hall play it.
#pragma once

#include <functional>

#include "frame/game.h"
#include "tests/hunter_bot.h"

namespace testing_support {

// Runs `game`'s screens from start-up with `bot` at its machine's keys until the bot is
// done (back at the menu after its championship, the record table asked for) or the game
// ends. `ran` sees each screen once it has run, with the number of the round it was
// entered in.
void playWithBot(game::Game& game, HunterBot& bot,
                 const std::function<void(game::Screen ran, int round)>& ran = {});

}  // namespace testing_support
