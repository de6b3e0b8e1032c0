// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/entry/saved_game_copy.h"

namespace entry {

host::SavedGame savedFrom(const game::Game& game) {
  host::SavedGame saved;
  saved.names = game.records.recordNames;
  saved.scores = game.records.recordScores;
  for (size_t k = 0; k < saved.keys.size(); ++k) {
    saved.keys[k] =
        static_cast<uint8_t>(game.controls.keyAddresses[k] - game.controls.keyTableBase);
  }
  return saved;
}

void applySaved(const host::SavedGame& saved, game::Game& game) {
  game.records.recordNames = saved.names;
  game.records.recordScores = saved.scores;
  for (size_t k = 0; k < saved.keys.size(); ++k) {
    game.controls.keyAddresses[k] =
        static_cast<uint16_t>(game.controls.keyTableBase + saved.keys[k]);
  }
}

void SavedGameKeeper::screenEnded(game::Game& game, game::Screen screen) {
  if (screen == game::Screen::StartUp) {
    if (loaded_) applySaved(*loaded_, game);
    last_ = savedFrom(game);
    return;
  }
  const host::SavedGame now = savedFrom(game);
  if (now != last_ && store_(now)) last_ = now;
}

}  // namespace entry
