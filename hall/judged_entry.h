// SPDX-License-Identifier: GPL-3.0-or-later
// What the hall ranks of a championship: the figures its replay reached, never those a
// client claims.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hall {

// One round as its results screen counted it, and the verdict on it.
struct RoundFigures {
  int round = 0;
  int shots = 0;    // shots fired
  int targets = 0;  // targets launched
  int hits = 0;
  int overallPercent = 0;
  int platesPercent = 0;
  int rabbitsPercent = 0;
  int ducksPercent = 0;
  bool passed = false;
};

// A championship played to its end screen.
struct JudgedEntry {
  int score = 0;
  std::string name;  // as the record table stores it: ZARPEKO where none was typed
  int roundsPassed = 0;
  std::vector<RoundFigures> rounds;
  uint64_t endedAt = 0;  // the unit of the virtual clock at which its end screen came
  int fastPresses = 0;   // of its recording's key presses, those faster than a hand's
  // What names it in every recording that holds it (championship_identity.h): 64
  // hexadecimal digits, empty for one taken before the hall named them.
  std::string championship;
};

}  // namespace hall
