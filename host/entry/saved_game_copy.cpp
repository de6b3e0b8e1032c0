// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/entry/saved_game_copy.h"

#include <algorithm>

#include "frame/records.h"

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

namespace {

bool sameTable(const game::Records& records, const host::SavedGame& saved) {
  return records.recordNames == saved.names && records.recordScores == saved.scores;
}

// The table screen shows an empty name as the default one, and keeps it so from then on.
void fillEmptyNames(host::SavedGame& saved) {
  for (std::string& name : saved.names) {
    if (name.empty()) name = game::defaultPlayerName;
  }
}

}  // namespace

void SavedGameKeeper::screenEnded(game::Game& game, game::Screen screen) {
  if (screen == game::Screen::StartUp) {
    defaults_ = savedFrom(game);
    if (loaded_) applySaved(*loaded_, game);
    last_ = savedFrom(game);
    return;
  }
  if (!sameTable(game.records, last_)) {
    if (screen == game::Screen::RecordEntry) {
      noteRecord(game.championship.championshipScore, game.playerName);
    } else if (screen == game::Screen::RecordTable) {
      pending_.emplace_back(fillEmptyNames);
    }
  }
  noteKeys(savedFrom(game));
  last_ = savedFrom(game);
  storeChanges();
}

void SavedGameKeeper::programEnds(const game::Game& game, game::Screen screen) {
  if (screen == game::Screen::RecordEntry && !game.settings.practice) {
    // A score that earns a place has its name taken first, with the system's keyboard
    // handler in force; once the game's is back, only the key that inserts it is awaited.
    const int16_t score = game.championship.championshipScore;
    const bool nameDue = score > game.records.recordScores[game::recordPositions - 1];
    if (!nameDue || game.machine.keyboard.gameHandlerInstalled()) {
      game::Records after = game.records;
      game::insertRecord(after, score, game.playerName);
      if (!sameTable(after, last_)) noteRecord(score, game.playerName);
    }
  }
  const auto& addresses = game.controls.keyAddresses;
  // While keys are being chosen the table holds bare scan codes, all below the table's base.
  const bool keysChosen = std::all_of(addresses.begin(), addresses.end(), [&game](uint16_t a) {
    return a >= game.controls.keyTableBase;
  });
  if (screen == game::Screen::RedefineKeys && keysChosen) noteKeys(savedFrom(game));
  storeChanges();
}

// The record goes into whatever table is kept when it is stored, by the game's own rule.
void SavedGameKeeper::noteRecord(int16_t score, const std::string& name) {
  pending_.emplace_back([score, name](host::SavedGame& saved) {
    game::Records records{saved.names, saved.scores};
    game::insertRecord(records, score, name);
    saved.names = records.recordNames;
    saved.scores = records.recordScores;
  });
}

void SavedGameKeeper::noteKeys(const host::SavedGame& now) {
  if (now.keys == last_.keys) return;
  pending_.emplace_back([keys = now.keys](host::SavedGame& saved) { saved.keys = keys; });
  last_.keys = now.keys;
}

void SavedGameKeeper::storeChanges() {
  if (pending_.empty()) return;
  const Merge merge = [this](const std::optional<host::SavedGame>& kept) {
    host::SavedGame saved = kept.value_or(defaults_);
    for (const Change& change : pending_) change(saved);
    return saved;
  };
  if (store_(merge)) pending_.clear();
}

}  // namespace entry
