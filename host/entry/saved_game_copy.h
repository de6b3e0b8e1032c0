// SPDX-License-Identifier: GPL-3.0-or-later
// The record table and the control keys, copied between the game and what is kept of them
// between runs (a file on the desktop, the local storage in a browser).
#pragma once

#include <functional>
#include <optional>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/saved_game.h"

namespace entry {

host::SavedGame savedFrom(const game::Game& game);
void applySaved(const host::SavedGame& saved, game::Game& game);

// Keeps the records and keys across runs. After each screen: start-up has just set the
// defaults, so the kept ones replace them; after any other, what changed is stored.
class SavedGameKeeper {
 public:
  // Stores what changed; false if it could not (it is tried again after the next screen).
  using Store = std::function<bool(const host::SavedGame&)>;

  SavedGameKeeper(std::optional<host::SavedGame> loaded, Store store)
      : loaded_(std::move(loaded)), store_(std::move(store)) {}

  void screenEnded(game::Game& game, game::Screen screen);

 private:
  std::optional<host::SavedGame> loaded_;
  Store store_;
  host::SavedGame last_;
};

}  // namespace entry
