// SPDX-License-Identifier: GPL-3.0-or-later
// The record table and the control keys, copied between the game and what is kept of them
// between runs (a file on the desktop, the local storage in a browser).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/machine/saved_game.h"

namespace entry {

host::SavedGame savedFrom(const game::Game& game);
void applySaved(const host::SavedGame& saved, game::Game& game);

// Keeps the records and keys across runs. After start-up, which has just set the defaults,
// the kept ones replace them. From then on the keeper notes what the game itself changes
// (a record it inserted, the empty names its table screen filled in, the keys chosen) and
// stores those changes, applied to whatever is kept at that moment: another program keeping
// the same records meanwhile loses nothing, and nothing is counted twice.
class SavedGameKeeper {
 public:
  // What is kept now (nullopt: nothing yet) -> what to keep.
  using Merge = std::function<host::SavedGame(const std::optional<host::SavedGame>& kept)>;
  // Keeps merge(what is kept now); false if it could not (it is tried again after each
  // screen, with every change not yet kept).
  using Store = std::function<bool(const Merge& merge)>;

  SavedGameKeeper(std::optional<host::SavedGame> loaded, Store store)
      : loaded_(std::move(loaded)), store_(std::move(store)) {}

  // What the game starts with after start-up: the kept ones, or nothing for the defaults
  // (a recording of the run names them, to be replayed).
  const std::optional<host::SavedGame>& loaded() const { return loaded_; }

  void screenBegins(game::Screen screen) { running_ = screen; }
  void screenEnded(game::Game& game, game::Screen screen);
  // The program ends in the middle of `screen` (the window closed, a signal, a script's
  // end): what the screen had settled is kept as if it had ended, such as a record whose
  // name was taken while the end screen waits for a key to insert it, or keys all chosen.
  void programEnds(const game::Game& game, game::Screen screen);
  // The same, from outside the screens' flow, for the screen that began last.
  void programEnds(const game::Game& game) { programEnds(game, running_); }

 private:
  using Change = std::function<void(host::SavedGame&)>;
  void noteRecord(int16_t score, const std::string& name);
  void noteKeys(const host::SavedGame& now);
  void storeChanges();

  std::optional<host::SavedGame> loaded_;
  Store store_;
  host::SavedGame defaults_;  // what start-up set, before the kept ones replaced it
  host::SavedGame last_;      // the game's own, when the keeper last looked
  std::vector<Change> pending_;
  game::Screen running_ = game::Screen::StartUp;
};

}  // namespace entry
