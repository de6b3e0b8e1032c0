// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The championship's subtle rules: the two roundings of the percentages, the verdict, the
// record insertion and the name taken from a typed line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "championship/championship.h"
#include "championship/percentages.h"

using namespace game;

namespace {

TEST(Percentages, RoundDownForPlatesAndOverallToNearestEvenForRabbitsAndDucks) {
  struct Case {
    int hits, launched, down, nearest;
  };
  const std::vector<Case> cases{
      {2, 3, 66, 67},
      {1, 3, 33, 33},
      {1, 8, 12, 12},
      {3, 8, 37, 38},
      {5, 8, 62, 62},
      {3, 4, 75, 75},
      {27, 28, 96, 96},
      {29, 32, 90, 91},
      {0, 7, 0, 0},
      {7, 7, 100, 100},
      // The quotient rounded to 64 bits lands a hair below the whole or half number:
      {53, 100, 52, 53},
      {59, 100, 58, 59},
      {59, 200, 29, 29},
      {106, 200, 52, 53},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentRoundedDown(c.hits, c.launched), c.down) << c.hits << "/" << c.launched;
    EXPECT_EQ(percentRoundedToNearest(c.hits, c.launched), c.nearest)
        << c.hits << "/" << c.launched;
  }
}

TEST(Percentages, AgreeWithTheEightyBitFormatWhereTheCompilerHasIt) {
  if (std::numeric_limits<long double>::digits != 64)
    GTEST_SKIP() << "long double is not the 80-bit format";
  for (int n = 1; n <= 400; ++n) {
    for (int h = 0; h <= n; ++h) {
      volatile long double q = static_cast<long double>(h) / n;  // rounded to 64 bits
      volatile long double p = q * 100;                          // and again
      ASSERT_EQ(percentRoundedDown(h, n), static_cast<int>(std::floor(p))) << h << "/" << n;
      ASSERT_EQ(percentRoundedToNearest(h, n), static_cast<int>(std::nearbyint(p)))
          << h << "/" << n;
    }
  }
}

TEST(Verdict, PassesOnSeventyFiveOverallAndFiftyForEveryKindLaunched) {
  struct Case {
    RoundTally tally;
    bool passed;
    int16_t overall;
  };
  // shotsFired, platesLaunched, platesHit, rabbitsLaunched, rabbitsHit, ducksLaunched, ducksHit
  const std::vector<Case> cases{
      {{9, 4, 3, 0, 0, 0, 0}, true, 75},        // the limit passes; kinds not launched count 100
      {{0, 28, 27, 4, 2, 0, 0}, true, 90},      // 96, rabbits 50, overall 29 of 32
      {{0, 20, 20, 3, 1, 0, 0}, false, 91},     // rabbits 33 fail it
      {{0, 100, 74, 0, 0, 0, 0}, false, 74},    // 74 overall
      {{0, 10, 4, 10, 10, 10, 10}, false, 80},  // plates 40 fail it
      {{0, 12, 12, 0, 0, 2, 1}, true, 92},      // ducks 50
  };
  for (const Case& c : cases) {
    const RoundResults r = computeResults(c.tally);
    EXPECT_EQ(r.overallPercent, c.overall);
    EXPECT_EQ(roundIsPassed(r), c.passed) << "overall " << r.overallPercent;
  }
  const RoundResults none = computeResults({0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(none.overallPercent, 0) << "no target at all: nothing to claim";
  EXPECT_EQ(none.platesPercent, 100);
  EXPECT_FALSE(roundIsPassed(none));
}

TEST(Records, ACandidateGoesAfterEqualScoresAndTheCarriedEntryReshufflesTies) {
  Records r;
  r.recordScores = {10, 5, 5, 0, 0, 0};
  r.recordNames = {"A", "B", "C", "D", "E", "F"};
  insertRecord(r, 7, "G");
  EXPECT_EQ(r.recordScores, (std::array<int16_t, 6>{10, 7, 5, 5, 0, 0}));
  EXPECT_EQ(r.recordNames, (std::array<std::string, 6>{"A", "G", "C", "B", "E", "F"}));

  r.recordScores = {9, 8, 8, 3, 2, 1};
  r.recordNames = {"a", "b", "c", "d", "e", "f"};
  insertRecord(r, 8, "new");
  EXPECT_EQ(r.recordScores, (std::array<int16_t, 6>{9, 8, 8, 8, 3, 2}));
  EXPECT_EQ(r.recordNames[3], "new");

  Records fresh;
  insertRecord(fresh, 0, "zero");
  EXPECT_EQ(fresh.recordNames[0], "") << "0 does not beat 0";
  insertRecord(fresh, 1, "one");
  EXPECT_EQ(fresh.recordNames[0], "one");
}

TEST(RecordName, IsTakenFromTheTypedLineAsTheSystemsInputReadsIt) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"PEPE", "PEPE"},
      {"  \tPEPE ", "PEPE "},              // leading blanks go, trailing ones stay
      {"ANA,LUIS", "ANA"},                 // up to the first comma
      {"\"ANA,LUIS\" Y MAS", "ANA,LUIS"},  // inside double quotes, commas included
      {"  \"SIN CIERRE", "SIN CIERRE"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(nameFromTypedLine(typed), name) << typed;
}

}  // namespace
