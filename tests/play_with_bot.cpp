// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/play_with_bot.h"

#include "frame/screens.h"

namespace testing_support {

// Runs screens from StartUp until Exit, the bot is done or a quit is thrown; a screen cut short by
// the quit is not reported to `ran`.
void playWithBot(game::Game& game, HunterBot& bot,
                 const std::function<void(game::Screen ran, int round)>& ran) {
  game.machine.setBackend(&bot);
  try {
    for (game::Screen screen = game::Screen::StartUp;
         screen != game::Screen::Exit && !bot.done();) {
      // Taken before the screen runs, which may change them.
      const game::Screen running = screen;
      const int round = game.championship.roundNumber;
      screen = game::runScreen(game, screen);
      if (ran) ran(running, round);
    }
  } catch (const host::QuitRequested&) {
  }
}

}  // namespace testing_support
