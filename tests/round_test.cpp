// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The hunting round through the real program: the sight, the hunter, the shots, the pause,
// the clock and the end of the round.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/round_script.h"
#include "tests/run_caza.h"

using testing_support::RoundScript;
using testing_support::runCaza;

namespace {

// Each test here builds its input as a script of key presses and named snapshots tied to pass
// numbers, has runCaza play it in a fresh run of the program, and then reads the snapshots back by
// name. The exit status is asserted first, because a run that failed may have left no files to
// read. Passes count from 1, so a snapshot after pass 1 shows the round as it was set up, before a
// key has acted.
TEST(RoundStart, EveryRoundStartsWithTheSightInTheMiddleAndTheClockAtOneThirty) {
  RoundScript s;
  s.afterPass(1).snap("start").afterPass(18).state("before").afterPass(19).snap("first");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto start = run.state("start");
  EXPECT_EQ(start["screen"], "roundLoop");
  EXPECT_EQ(start["roundNumber"], 1);
  EXPECT_EQ(start["sightRow"], 48);
  EXPECT_EQ(start["sightCol"], 38);
  EXPECT_EQ(start["hunterFrame"], 2);
  EXPECT_EQ(start["shotsFired"], 0);
  EXPECT_EQ(start["clockMinutes"], 1);
  EXPECT_EQ(start["clockSeconds"], 30);
  EXPECT_EQ(start["rabbitFromLeft"]["state"], 3);
  EXPECT_EQ(start["duckFromRight"]["state"], 3);
  // Row 23 stays blank until the first second has gone by, so the first time a player sees is
  // 01:29.
  EXPECT_EQ(run.rows("start")[23], std::string(40, ' ')) << "01:30 is never shown";
  // The first second comes 18 ticks after the round's start.
  EXPECT_EQ(run.state("before")["clockSeconds"], 30);
  EXPECT_EQ(run.rows("first")[23].substr(0, 7), " 01:29 ");
  // The attribute rows hold two hex digits per cell, so skipping 2 characters and taking 10 covers
  // columns 1 to 5, the five characters of 01:29.
  EXPECT_EQ(run.attrs("first")[23].substr(2, 10), "0303030303");
}

// A first step is 8 rows or 2 columns, and while the key stays held each later one is 16 or 4.
// Holding q from row 48 gives 40, 24, 8 and then 0, since the last step is cut short at the edge.
// The repeated final value in each list shows that the sight stays there.
TEST(Sight, StepsOnItsGridDoublesFromTheSecondPassAndStopsAtTheEdges) {
  struct Case {
    std::string key;
    std::string variable;
    std::vector<int> afterPasses;  // passes 2, 3, ... with the key held from pass 2
  };
  const std::vector<Case> cases{{"q", "sightRow", {40, 24, 8, 0, 0}},
                                {"a", "sightRow", {56, 72, 88, 104, 104}},
                                {"o", "sightCol", {36, 32, 28, 24, 20, 16, 12, 8, 4, 0, 0}},
                                {"p", "sightCol", {40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 76}}};
  // One run per key, so that every case starts from row 48, column 38.
  for (const Case& c : cases) {
    RoundScript s;
    s.beforePass(2).down(c.key);
    for (size_t i = 0; i < c.afterPasses.size(); ++i)
      s.afterPass(2 + static_cast<int>(i)).state("p" + std::to_string(i));
    const auto run = runCaza(s.text());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    for (size_t i = 0; i < c.afterPasses.size(); ++i) {
      const auto st = run.state("p" + std::to_string(i));
      EXPECT_EQ(st[c.variable], c.afterPasses[i]) << c.key << " pass " << 2 + i;
      EXPECT_EQ(st["sightRow"].get<int>() % 8, 0);
      EXPECT_EQ(st["sightCol"].get<int>() % 2, 0);
    }
  }
}

// With q and a both held the row stays at 48, yet the speed still rises to 2. Once a is released,
// pass 4 therefore moves a full 16 rows, from 48 to 32.
TEST(Sight, OppositeKeysCancelButStillDoubleTheNextStep) {
  RoundScript s;
  s.beforePass(2).down("q").down("a").afterPass(3).state("both").up("a").afterPass(4).state("up");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("both")["sightRow"], 48);
  EXPECT_EQ(run.state("both")["sightSpeed"], 2);
  EXPECT_EQ(run.state("up")["sightRow"], 32);
}

TEST(Hunter, TurnsHisGunTowardsTheSightByBandsOfColumns) {
  // Tapping right every other pass moves the sight one step at a time: 40, 42, ... 76.
  RoundScript s;
  std::vector<std::pair<int, int>> expected;  // (column, frame)
  int pass = 2;
  // The key is down for even passes and up for odd ones, which keeps every step at 2 columns.
  // Nineteen taps take the sight from 38 to 0 in passes 2 to 38, and the sweep to the right starts
  // at pass 40.
  for (int col = 36; col >= 0; col -= 2, pass += 2) {
    s.beforePass(pass).down("o").afterPass(pass).state("l" + std::to_string(col)).up("o");
  }
  for (int col = 2; col <= 76; col += 2, pass += 2) {
    s.beforePass(pass).down("p").afterPass(pass).state("r" + std::to_string(col)).up("p");
  }
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  // The sight stands on even columns, so the bands in practice are 0 to 12, 14 to 28, 30 to 54, 56
  // to 66, and 68 to 76.
  auto frameFor = [](int col) {
    return col < 13 ? 0 : col < 29 ? 1 : col <= 54 ? 2 : col <= 67 ? 3 : 4;
  };
  for (int col = 2; col <= 76; col += 2) {
    const auto st = run.state("r" + std::to_string(col));
    ASSERT_EQ(st["sightCol"], col);
    EXPECT_EQ(st["hunterFrame"], frameFor(col)) << "column " << col;
  }
  // Literal values on both sides of a band's edge, so that a slip in frameFor cannot hide one in
  // the program.
  EXPECT_EQ(run.state("r12")["hunterFrame"], 0);
  EXPECT_EQ(run.state("r14")["hunterFrame"], 1);
  EXPECT_EQ(run.state("r56")["hunterFrame"], 3);
  EXPECT_EQ(run.state("r68")["hunterFrame"], 4);
}

// The sight goes to the top-left corner first, where no plate can reach it: passes 2 to 12.
RoundScript toTheCorner() {
  RoundScript s;
  // The row reaches 0 at pass 5 and the column at pass 11, so releasing after pass 12 leaves one
  // pass to spare.
  s.beforePass(2).down("q").down("o").afterPass(12).up("q").up("o");
  return s;
}

TEST(Shots, TheFireKeyHeldShootsInTheFirstPassAndThenEverySixth) {
  RoundScript s = toTheCorner();
  s.beforePass(14).down("space");
  for (int k = 14; k <= 32; ++k) s.afterPass(k).state("p" + std::to_string(k));
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_EQ(run.state("p14")["sightCol"], 0);
  ASSERT_EQ(run.state("p14")["sightRow"], 0);
  for (int k = 14; k <= 32; ++k) {
    const auto st = run.state("p" + std::to_string(k));
    // Shots fall in passes 14, 20, 26 and 32. The cooldown reads 5 in the pass that fires and 0 in
    // the pass before the next shot: pass 19 gives 5 - 5 = 0, pass 20 gives 5 again.
    EXPECT_EQ(st["shotsFired"], 1 + (k - 14) / 6) << "pass " << k;
    EXPECT_EQ(st["shotCooldown"], 5 - (k - 14) % 6) << "pass " << k;
    EXPECT_EQ(st["platesHit"], 0);
  }
  // Frame 0: the flash sat at row 120, byte column 28.
  EXPECT_EQ(run.state("p14")["hunterFrame"], 0);
  EXPECT_EQ(run.state("p14")["flashRow"], 120);
  EXPECT_EQ(run.state("p14")["flashCol"], 28);
}

TEST(Shots, AMissQueuesTheTwelveShotTonesOnly) {
  RoundScript s = toTheCorner();
  // The wait is in units, not passes, to catch the queue while the first tone is still sounding.
  s.beforePass(14).down("space").units(9).state("shot").up("space");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("shot")["shotsFired"], 1);
  EXPECT_EQ(run.state("shot")["queuedTones"], 11) << "twelve queued, the first already sounding";
}

TEST(Pause, FreezesTheClockMidSecondAndAnyOtherKeyResumes) {
  RoundScript s;
  // Pause at pass 25 (7 ticks into the second second), for 200 ticks; F1 again keeps it.
  s.afterPass(24).state("before").beforePass(25).down("f1").afterPass(26).up("f1");
  s.afterPass(120).down("f1").afterPass(125).up("f1").afterPass(200).state("paused");
  s.down("space").afterPass(201).state("resumed").up("space");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto before = run.state("before");
  const auto paused = run.state("paused");
  EXPECT_EQ(paused["clockText"], before["clockText"]);
  EXPECT_EQ(paused["clockEvent"]["on"], false);
  // One more tick is counted between the snapshot after pass 24 and the pause taking hold in pass
  // 25; after that the countdown stands still up to pass 200.
  EXPECT_EQ(paused["clockEvent"]["countdown"], before["clockEvent"]["countdown"].get<int>() - 1);
  EXPECT_EQ(paused["sightRow"], before["sightRow"]);
  const auto resumed = run.state("resumed");
  EXPECT_EQ(resumed["clockEvent"]["on"], true);
  EXPECT_EQ(resumed["shotsFired"], 1) << "the key that ends the pause acts at once";
}

TEST(Round, EscHeldEndsTheProgram) {
  RoundScript s;
  s.beforePass(5).down("esc").afterPass(400).state("late");
  const auto run = runCaza(s.text());
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  // The file is looked for directly, because Run::state would fail the test when it is missing,
  // and here its absence is the proof that the program ended before pass 400.
  EXPECT_FALSE(std::filesystem::exists(run.out / "late.json"));
}

// Idle is marked differently by kind: state 3 for rabbits and ducks, row 0 for fragments, row 200
// for plates.
bool allIdle(const nlohmann::json& st) {
  for (const char* r : {"rabbitFromLeft", "rabbitFromRight", "duckFromLeft", "duckFromRight"}) {
    if (st[r]["state"] != 3) return false;
  }
  for (const char* f :
       {"fragmentUpLeft", "fragmentDownLeft", "fragmentUpRight", "fragmentDownRight"}) {
    if (st[f]["row"] != 0) return false;
  }
  return st["plateFromLeft"]["row"] == 200 && st["plateFromRight"]["row"] == 200;
}

// The sum of the three launch counters; if it is the same in two successive passes, nothing was
// launched between them.
int launched(const nlohmann::json& st) {
  return st["platesLaunched"].get<int>() + st["ducksLaunched"].get<int>() +
         st["rabbitsLaunched"].get<int>();
}

// A whole round of round 5 with the fire key held: the clock runs down 90 seconds, no target
// is launched while the seconds read 0, and the round ends at the first pass after 00:00
// that finds every target gone.
TEST(Round, EndsOnlyOnceTheClockIsUpAndEveryTargetHasGone) {
  RoundScript s;
  s.afterPass(1).down("space");
  // The clock needs 90 x 18 = 1620 ticks, so it reaches 00:00 at pass 1621. The remaining 99
  // passes give the last targets time to leave.
  const int lastPass = 1720;
  for (int k = 2; k <= lastPass; ++k) s.afterPass(k).state("p" + std::to_string(k));
  const auto run = runCaza(s.text(), "--round 5");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  int ended = 0;
  int previousLaunched = 0;
  for (int k = 2; k <= lastPass && !ended; ++k) {
    const auto st = run.state("p" + std::to_string(k));
    if (st["screen"] != "roundLoop") {
      ended = k;
      const auto last = run.state("p" + std::to_string(k - 1));
      EXPECT_EQ(st["clockText"], "00:00");
      EXPECT_TRUE(allIdle(last));
      break;
    }
    if (k > 2) {
      const auto last = run.state("p" + std::to_string(k - 1));
      // This pass's clock is paired with the previous pass's targets: if both conditions held, the
      // round should already have left roundLoop. Pass 2 is skipped since pass 1 has no snapshot.
      EXPECT_FALSE(st["clockText"] == "00:00" && allIdle(last))
          << "pass " << k << " should have ended it";
    }
    // The pass that made this snapshot saw the clock as the snapshot shows it.
    if (st["clockSeconds"] == 0) {
      // Seconds read 0 at 01:00 as well as at 00:00, so the halt in launches is checked in both.
      EXPECT_EQ(launched(st), previousLaunched)
          << "nothing launched at " << st["clockText"] << ", pass " << k;
    }
    previousLaunched = launched(st);
    EXPECT_EQ(st["blitsOutsideScreen"], 0) << "pass " << k;
  }
  ASSERT_GT(ended, 0) << "the round did not end";
  EXPECT_GE(ended, 1621);
  const auto last = run.state("p" + std::to_string(ended - 1));
  // A shot every six passes makes about 270 in 1620 passes. These lower bounds make sure the round
  // was a busy one, so that the checks in the loop had targets to work on.
  EXPECT_GT(last["shotsFired"], 250);
  EXPECT_GT(last["platesLaunched"], 20);
  EXPECT_GT(last["ducksLaunched"], 5);
  EXPECT_GT(last["rabbitsLaunched"], 5);
  EXPECT_EQ(run.state("p" + std::to_string(ended))["screen"], "showRoundResults");
}

}  // namespace
