// SPDX-License-Identifier: GPL-3.0-or-later
// The championship's state, from its start to its end.
#pragma once

#include <cstdint>

namespace game {

struct Championship {
  int16_t roundNumber = 1;  // the round being played, or just ended
  int16_t championshipScore = 0;
  bool roundPassed = false;  // the verdict on the round just shown

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("roundNumber", roundNumber);
    visit("championshipScore", championshipScore);
    visit("roundPassed", roundPassed);
  }
};

// The figures the results screen computes; the verdict and the score read them.
struct RoundResults {
  int16_t totalLaunched = 0;
  int16_t totalHits = 0;
  int16_t overallPercent = 0;
  int16_t platesPercent = 0;
  int16_t rabbitsPercent = 0;
  int16_t ducksPercent = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("totalLaunched", totalLaunched);
    visit("totalHits", totalHits);
    visit("overallPercent", overallPercent);
    visit("platesPercent", platesPercent);
    visit("rabbitsPercent", rabbitsPercent);
    visit("ducksPercent", ducksPercent);
  }
};

}  // namespace game
