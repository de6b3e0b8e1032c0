// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The targets' rules, on the game's own state: the hit test, the schedule's order, the
// paths and pass counts of plates, ducks, rabbits and fragments, and the launch rule.
#include "targets/targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/screens.h"
#include "round/round.h"

using namespace game;

namespace {

// Runs the rules on a real machine with the built data files, without the main loop: a test sets
// the state of a target or the sight by hand, calls one update or the whole schedule, and reads
// the state back. GoogleTest builds a new fixture for each test, so nothing carries over.
class TargetRules : public ::testing::Test {
 protected:
  void SetUp() override {
    m.setDataDirectory(CAZA_BUILD_DIR);
    // loadDataFiles gives a false value on success. A fatal failure here also keeps the test's
    // body from running on missing pictures.
    ASSERT_FALSE(loadDataFiles(m));
    m.display.setMode(host::VideoMode::Graphics320);
    // Not zero, because the schedule launches nothing while the seconds read zero.
    g.clock.clockSeconds = 30;
    resetTargets(g);
  }
  // Fires in this pass with the sight at (row, col).
  void aim(int16_t row, int16_t col) {
    g.sight.sightRow = row;
    g.sight.sightCol = col;
    // The full cooldown marks the pass of the shot itself; one less and hitTest refuses even a
    // sight right on the target.
    g.sight.shotCooldown = shotCooldownPasses;
  }
  // The game is constructed from the machine, so m must stay declared before g.
  host::Machine m;
  Game g{m};
};

TEST_F(TargetRules, HitTestBoxesThatShareOneRowOrOneByteColumnOverlap) {
  struct Case {
    int16_t sightRow, sightCol;  // target at (40, 20), 8 rows x 2 words
    bool hit;
  };
  // Each line tries both sides of one edge. The sight is 16 rows high: from row 25 it reaches row
  // 40, the target's first, and from row 24 just row 39. From column 17 its four bytes end at 20,
  // from 16 at 19.
  const std::vector<Case> cases{
      {47, 20, true}, {48, 20, false},  // sight's top row on the target's bottom row, then below
      {25, 20, true}, {24, 20, false},  // target's top row on the sight's bottom row (d = -15, -16)
      {40, 23, true}, {40, 24, false},  // 2 x words = 4 byte columns
      {40, 17, true}, {40, 16, false},  // the sight is 4 bytes wide
  };
  for (const Case& c : cases) {
    aim(c.sightRow, c.sightCol);
    EXPECT_EQ(hitTest(g, 40, 20, plateBox), c.hit) << c.sightRow << "," << c.sightCol;
    // A hit takes one off the cooldown, so further hit tests in the same pass fail; this is how
    // one shot is kept to one target.
    EXPECT_EQ(g.sight.shotCooldown, c.hit ? 4 : 5);
    EXPECT_EQ(m.tones.queuedTones(), c.hit ? 7 : 0) << "the hit's seven tones";
    // Empties the queue, so the next case counts its own tones alone.
    m.tones.silence(m.unit());
  }
  g.sight.shotCooldown = shotCooldownPasses - 1;  // not the pass of a shot
  EXPECT_FALSE(hitTest(g, 40, 20, plateBox));
}

TEST_F(TargetRules, OneShotHitsOnlyTheFirstTargetInTheSchedulesOrder) {
  g.championship.roundNumber = 2;
  // The fields are state, row, column and speed. After their moves the rabbit is at column 21 and
  // the plates at row 89, columns 21 and 23, so all three lie under the sight and the order alone
  // decides.
  g.targets.rabbitFromLeft = {0, 90, 20, 1};  // moves to column 21 this pass
  g.targets.plateFromLeft = {90, 20, 1, 1};
  g.targets.plateFromRight = {90, 24, 1, 1};
  aim(88, 21);
  runRoundSchedule(g);
  EXPECT_EQ(g.tally.rabbitsHit, 1);
  EXPECT_EQ(g.tally.platesHit, 0);
  EXPECT_EQ(g.targets.rabbitFromLeft.state, idleState);
  EXPECT_NE(g.targets.plateFromLeft.row, idlePlateRow) << "the plate flies on";
}

// Runs a target's update until it is idle again; returns the passes it was drawn in.
template <typename Update, typename Idle>
int passesDrawn(Update update, Idle idle, std::vector<std::pair<int, int>>* path = nullptr,
                const Plate* plate = nullptr) {
  int drawn = 0;
  for (int pass = 0; pass < 500; ++pass) {
    update();
    // The update that ends the flight is not counted and its position is not kept.
    if (idle()) return drawn;
    ++drawn;
    if (path && plate) path->push_back({plate->col, plate->row});
  }
  // Still not idle after 500 passes: -1 matches no expected count, so the test fails instead of
  // hanging.
  return -1;
}

TEST_F(TargetRules, PlatesClimbFlyLevelAcrossTheMiddleAndDrop) {
  struct Case {
    Side side;
    int16_t startCol, hSpeed, vSpeed, row;
    int drawn;
    std::vector<std::pair<int, int>> checkpoints;  // (col, row)
  };
  // The first plate climbs from row 100 to 75 by column 25, stays level to 54, then drops a row
  // per column: 75 + 22 = 97 at column 76. At speed 3 it is drawn 25 times, as 25 x 3 = 75 and the
  // next step would pass 76. The last case reaches row 0 at column 19 and is held there, still
  // flying.
  const std::vector<Case> cases{
      {Side::FromLeft,
       0,
       1,
       1,
       100,
       76,
       {{1, 99}, {25, 75}, {26, 75}, {54, 75}, {55, 76}, {76, 97}}},
      {Side::FromRight,
       76,
       1,
       1,
       100,
       76,
       {{75, 99}, {55, 79}, {54, 79}, {26, 79}, {25, 80}, {0, 105}}},
      {Side::FromLeft, 0, 2, 2, 100, 38, {}},
      {Side::FromLeft, 0, 3, 3, 100, 25, {}},
      {Side::FromLeft, 0, 1, 3, 57, 76, {{19, 0}, {25, 0}, {26, 0}}},
  };
  for (const Case& c : cases) {
    Plate& p = c.side == Side::FromLeft ? g.targets.plateFromLeft : g.targets.plateFromRight;
    // A plate's fields start with the row, while the cases and the path put the column first.
    p = {c.row, c.startCol, c.hSpeed, c.vSpeed};
    std::vector<std::pair<int, int>> path;
    const int drawn = passesDrawn([&] { updatePlate(g, c.side); },
                                  [&] { return p.row == idlePlateRow; }, &path, &p);
    EXPECT_EQ(drawn, c.drawn) << c.startCol << " speed " << c.hSpeed;
    for (const auto& point : c.checkpoints) {
      EXPECT_NE(std::find(path.begin(), path.end(), point), path.end())
          << "col " << point.first << " row " << point.second;
    }
  }
  EXPECT_EQ(m.display.blitsOutsideScreen, 0u);
}

TEST_F(TargetRules, AHitDuckFallsEightRowsAPassAndIsNeverHitAgain) {
  g.championship.roundNumber = 3;
  g.targets.duckFromLeft = {0, 40, 10, 1};
  aim(40, 11);
  // A newly made random source, so the duck's flight does not depend on earlier draws.
  g.random = RandomSource{};
  updateDuck(g, Side::FromLeft);
  ASSERT_EQ(g.targets.duckFromLeft.state, fallingState);
  EXPECT_EQ(g.tally.ducksHit, 1);
  std::vector<int> rows{g.targets.duckFromLeft.row};
  for (int pass = 0; pass < 10 && g.targets.duckFromLeft.state == fallingState; ++pass) {
    // Aims a new shot at the falling duck in every pass; the count of one below shows that none of
    // them scores.
    aim(g.targets.duckFromLeft.row, g.targets.duckFromLeft.col);
    updateDuck(g, Side::FromLeft);
    if (g.targets.duckFromLeft.state == fallingState) rows.push_back(g.targets.duckFromLeft.row);
  }
  const int start = rows.front();
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], start + 8 * static_cast<int>(i));
  EXPECT_LE(rows.back(), 88);
  // With the line above, this puts the last row from 81 to 88. A fall starting at row 40 would
  // show seven rows, 40 to 88.
  EXPECT_GT(rows.back() + 8, 88);
  EXPECT_EQ(g.tally.ducksHit, 1);
  EXPECT_EQ(g.targets.duckFromLeft.col, 11) << "it keeps its column";
}

TEST_F(TargetRules, FlyingDucksStayWithinRowsZeroToFortyAndCrossInSeventyTwoPasses) {
  for (Side side : {Side::FromLeft, Side::FromRight}) {
    Runner& d = side == Side::FromLeft ? g.targets.duckFromLeft : g.targets.duckFromRight;
    d = {0, 20, static_cast<int16_t>(side == Side::FromLeft ? 0 : 72), 1};
    int drawn = 0;
    // The limit of 200 stops a duck that never leaves from hanging the test; the count of 72 then
    // fails.
    while (d.state != idleState && drawn < 200) {
      updateDuck(g, side);
      if (d.state == idleState) break;
      ++drawn;
      EXPECT_GE(d.row, 0);
      EXPECT_LE(d.row, 40);
    }
    EXPECT_EQ(drawn, 72);
  }
}

TEST_F(TargetRules, RabbitsRunStraightAndLeaveAfterTheirLastColumn) {
  struct Case {
    Side side;
    int16_t speed;
    int drawn;
    int lastCol;
  };
  // The last column is the last whole step within 0 to 74. At speed 3 from the left that is 24 x 3
  // = 72, since 75 is too far; from the right it is 74 - 72 = 2, since the next step gives -1.
  for (const Case& c : std::vector<Case>{{Side::FromLeft, 1, 74, 74},
                                         {Side::FromLeft, 2, 37, 74},
                                         {Side::FromLeft, 3, 24, 72},
                                         {Side::FromRight, 3, 24, 2},
                                         {Side::FromRight, 2, 37, 0}}) {
    Runner& r = c.side == Side::FromLeft ? g.targets.rabbitFromLeft : g.targets.rabbitFromRight;
    r = {0, 90, static_cast<int16_t>(c.side == Side::FromLeft ? 0 : 74), c.speed};
    int drawn = 0, lastCol = -1;
    for (; drawn < 200; ++drawn) {
      updateRabbit(g, c.side);
      if (r.state == idleState) break;
      // Read after the idle check, so it keeps the last column in which the rabbit was still
      // running.
      lastCol = r.col;
      EXPECT_EQ(r.row, 90);
    }
    EXPECT_EQ(drawn, c.drawn) << "speed " << c.speed;
    EXPECT_EQ(lastCol, c.lastCol) << "speed " << c.speed;
  }
  EXPECT_EQ(m.display.blitsOutsideScreen, 0u);
}

TEST_F(TargetRules, FragmentsFlyApartAndANewHitReplacesTheOldSet) {
  // Row 0 means the fragment is gone. Each update moves the whole set, not just the fragment being
  // followed.
  auto rowsOf = [&](int index) {
    std::vector<int> rows;
    for (int pass = 0; pass < 20 && g.targets.fragments[index].row != 0; ++pass) {
      rows.push_back(g.targets.fragments[index].row);
      updateFragments(g);
    }
    return rows;
  };
  const auto blank = m.display.frameBuffer();
  spawnFragments(g, 60, 38);
  updateFragments(g);  // their first step comes in the pass of the hit
  EXPECT_EQ(g.targets.fragments[fragmentUpLeft].row, 52);
  EXPECT_EQ(g.targets.fragments[fragmentDownRight].col, 40);
  // Following one fragment to its end uses up the others' flight too, so the set is saved here and
  // put back before the next is followed.
  const game::Targets saved = g.targets;
  EXPECT_EQ(rowsOf(fragmentUpLeft), (std::vector<int>{52, 44, 36, 28, 20, 12, 4}));
  g.targets = saved;
  // (the frame buffer now lags the saved state; only the rows matter here)
  EXPECT_EQ(rowsOf(fragmentDownLeft), (std::vector<int>{68, 76, 84, 92, 100, 108}));

  // A hit at row 0 shows none, and still erases what was flying.
  m.display.frameBuffer() = blank;
  resetTargets(g);
  spawnFragments(g, 50, 10);
  spawnFragments(g, 0, 30);
  EXPECT_EQ(m.display.frameBuffer(), blank);
  EXPECT_TRUE(allTargetsIdle(g));
  // A low hit's downward fragments are gone in the same pass, and a side's edge ends them.
  spawnFragments(g, 105, 78);
  // The downward pair would reach row 113, past the 108 that was still shown above; the upper left
  // one goes from 105 to 97.
  updateFragments(g);
  EXPECT_EQ(g.targets.fragments[fragmentDownLeft].row, 0);
  EXPECT_EQ(g.targets.fragments[fragmentDownRight].row, 0);
  EXPECT_EQ(g.targets.fragments[fragmentUpRight].row, 0) << "column 80 is off the screen";
  EXPECT_EQ(g.targets.fragments[fragmentUpLeft].row, 97);
}

TEST_F(TargetRules, NothingIsLaunchedOrDrawnWhileTheClockSecondsReadZero) {
  g.clock.clockSeconds = 0;
  // An unchanged count of draws shows that the schedule does not even ask for a random number, not
  // merely that no launch came of it.
  const uint32_t draws = g.random.draws();
  g.championship.roundNumber = 5;
  for (int pass = 0; pass < 100; ++pass) runRoundSchedule(g);
  EXPECT_EQ(g.random.draws(), draws);
  EXPECT_TRUE(allTargetsIdle(g));
  // The same hundred passes with one second left must launch something; otherwise the first half
  // could pass with a schedule that does nothing.
  g.clock.clockSeconds = 1;
  for (int pass = 0; pass < 100; ++pass) runRoundSchedule(g);
  EXPECT_GT(g.tally.platesLaunched + g.tally.rabbitsLaunched + g.tally.ducksLaunched, 0);
}

TEST_F(TargetRules, TheShotEffectLeavesTheFrameBufferAsItWas) {
  startRound(g);
  for (int16_t frame = 0; frame < 5; ++frame) {
    g.sight.hunterFrame = frame;
    // A copy taken anew for each frame, before the effect draws; comparing with the live buffer
    // itself would always succeed.
    const auto before = m.display.frameBuffer();
    shotEffect(g);
    EXPECT_EQ(m.display.frameBuffer(), before) << "frame " << frame;
    EXPECT_EQ(m.tones.queuedTones(), 12);
    m.tones.silence(m.unit());
  }
  EXPECT_EQ(m.display.blitsOutsideScreen, 0u);
}

}  // namespace
