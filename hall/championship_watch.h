// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the game's screens as a recording replays and keeps each championship that comes
// to its end screen, with the figures of its rounds.
#pragma once

#include <vector>

#include "frame/screens.h"
#include "hall/judged_entry.h"

namespace hall {

class ChampionshipWatch {
 public:
  ChampionshipWatch() = default;
  // The hooks hold this watch's address: it stays where it was made.
  ChampionshipWatch(const ChampionshipWatch&) = delete;
  ChampionshipWatch& operator=(const ChampionshipWatch&) = delete;

  // Adds the watch to `hooks`, after what they do already.
  void watch(game::ScreenHooks& hooks);
  // The championships ended so far, in the order they were played.
  const std::vector<JudgedEntry>& entries() const { return entries_; }

 private:
  void begins(const game::Game& game, game::Screen screen);
  void ended(const game::Game& game, game::Screen screen);

  JudgedEntry current_;
  RoundFigures round_;
  bool nameEntered_ = false;
  std::vector<JudgedEntry> entries_;
};

}  // namespace hall
