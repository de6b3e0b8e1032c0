// SPDX-License-Identifier: GPL-3.0-or-later
// The record table's insertion of a new score.
#include "frame/records.h"

#include <utility>

namespace game {

void insertRecord(Records& records, int16_t score, std::string name) {
  int16_t carriedScore = score;
  std::string carriedName = std::move(name);
  for (int p = 0; p < recordPositions; ++p) {
    // The test compares the carried entry, so equal scores below the insertion point can
    // change places as the pass goes on.
    if (records.recordScores[p] < carriedScore) {
      std::swap(records.recordScores[p], carriedScore);
      std::swap(records.recordNames[p], carriedName);
    }
  }
}

}  // namespace game
