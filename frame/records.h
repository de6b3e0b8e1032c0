// SPDX-License-Identifier: GPL-3.0-or-later
// The record table: the six best championship scores of this run, with their players'
// names, best first. It lives in memory only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

inline constexpr int recordPositions = 6;
// Shown, and from then on stored, for an entry whose name is empty.
inline constexpr const char* defaultPlayerName = "ZARPEKO";

struct Records {
  std::array<std::string, recordPositions> recordNames;  // positions 1..6 at indices 0..5
  std::array<int16_t, recordPositions> recordScores{};

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("recordNames", recordNames);
    visit("recordScores", recordScores);
  }
};

// One pass with a carried entry: the candidate goes before the first entry with a
// strictly lower score, the lower ones move down, and the last carried entry is dropped.
void insertRecord(Records& records, int16_t score, std::string name);

}  // namespace game
