// SPDX-License-Identifier: GPL-3.0-or-later
// The game's screens, one after another, with what the host does as each begins and ends.
#pragma once

#include <functional>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/pad_keys.h"

namespace entry {

// The keys a pad presses on `screen`: the chosen control keys, or in the main menu its lines.
host::PadKeys padKeysFor(const game::Game& game, game::Screen screen);

// What the host does as each screen begins and ends; either may be empty.
struct ScreenHooks {
  std::function<void(const host::PadKeys&)> padKeys;  // the window's pads, if any
  std::function<void(game::Game&, game::Screen)> screenBegins;
  std::function<void(game::Game&, game::Screen)> screenEnded;
  // The program ends (the window closed, a script's end) while this screen runs.
  std::function<void(game::Game&, game::Screen)> programEnds;
};

// Runs the game's screens on a machine whose backend is set; ends when the game ends or
// the player quits.
void play(game::Game& game, const ScreenHooks& hooks);

}  // namespace entry
