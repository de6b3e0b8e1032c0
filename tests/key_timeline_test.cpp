// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// Key events applied at the unit they belong to on the game's clock: the host's hiccups
// (a stall, a pause, a batch of events at once) neither lose a tap nor bunch the keys up.
#include "host/present/key_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine/machine.h"
#include "host/present/pacer.h"

namespace {

using host::KeyTimeline;
using host::Pacer;
using host::TimedKey;
using host::unitSeconds;

constexpr uint8_t keyA = 0x04, keyB = 0x05;

// The game's side: from unit 0, anchored at real time 0, it steps one unit at a time as
// the pacer has it (asleep until a unit is due, racing while behind); the timeline's events
// are taken at each step and the unit each one took effect at is noted.
class Game {
 public:
  Game() {
    pacer_.step(0, 0.0);
    keys_.takeDue(0, pacer_);
  }
  void push(uint8_t usage, bool pressed, double time) { keys_.push({usage, pressed, time}); }
  // The game steps on until real time `until`; it can go no faster than real time, and
  // while behind it makes up the units at once.
  void runUntil(double until) {
    while (pacer_.timeOf(unit_ + 1) <= until) step(std::max(now_, pacer_.timeOf(unit_ + 1)));
  }
  // The host held the thread from the last step until `now` (a stall): the next step is then.
  void stallUntil(double now) {
    now_ = now;
    step(now);
  }
  // The clock stood still (a pause) and takes up again at `now`, at the unit it stood at.
  void resumeAt(double now) {
    pacer_.anchor(now, unit_);
    now_ = now;
    take();
  }
  const std::vector<uint64_t>& applied() const { return applied_; }
  uint64_t unit() const { return unit_; }

 private:
  void step(double now) {
    now_ = now;
    ++unit_;
    pacer_.step(unit_, now_);
    take();
  }
  void take() {
    for (size_t n = keys_.takeDue(unit_, pacer_); n > 0; --n) applied_.push_back(unit_);
  }

  Pacer pacer_;
  KeyTimeline keys_;
  uint64_t unit_ = 0;
  double now_ = 0;
  std::vector<uint64_t> applied_;
};

// The first unit at or after `seconds` on a clock anchored at unit 0 at time 0.
uint64_t unitAt(double seconds, uint64_t from = 0, double fromTime = 0) {
  uint64_t unit = from;
  while (double(unit - from) * unitSeconds + fromTime < seconds) ++unit;
  return unit;
}

struct Event {
  uint8_t usage;
  bool pressed;
  double time;
};

struct StallCase {
  const char* what;
  std::vector<Event> events;  // all of them reach the timeline during the stall
  double stallEnd;            // the game's first step after unit 0
  std::vector<uint64_t> units;
};

TEST(KeyTimeline, EventsFallOnTheirUnitsWhenTheGameRunsBehind) {
  const double restart = 0.5;  // a stall past the pacer's quarter second: the clock restarts
  const StallCase cases[] = {
      {"a 50 ms tap arriving after a 60 ms stall",
       {{keyA, true, 0.005}, {keyA, false, 0.055}},
       0.060,
       {unitAt(0.005), unitAt(0.055)}},
      {"two taps in one batch, 20 ms apart",
       {{keyA, true, 0.005}, {keyA, false, 0.025}, {keyA, true, 0.045}, {keyA, false, 0.065}},
       0.100,
       {unitAt(0.005), unitAt(0.025), unitAt(0.045), unitAt(0.065)}},
      {"two taps in one batch, all at one moment: each change a step of its own",
       {{keyA, true, 0.010}, {keyA, false, 0.010}, {keyA, true, 0.010}, {keyA, false, 0.010}},
       0.100,
       {unitAt(0.010), unitAt(0.010) + 1, unitAt(0.010) + 2, unitAt(0.010) + 3}},
      {"another key's change may share the step",
       {{keyA, true, 0.010}, {keyB, true, 0.010}, {keyA, false, 0.010}},
       0.100,
       {unitAt(0.010), unitAt(0.010), unitAt(0.010) + 1}},
      {"events older than the clock's restart: the first at the restart, the rest spaced on",
       {{keyA, true, 0.1}, {keyA, false, 0.15}, {keyB, true, 0.3}, {keyB, false, 0.35}},
       restart,
       {1, unitAt(restart + 0.05, 1, restart), unitAt(restart + 0.2, 1, restart),
        unitAt(restart + 0.25, 1, restart)}},
  };
  for (const StallCase& c : cases) {
    Game game;
    for (const Event& e : c.events) game.push(e.usage, e.pressed, e.time);
    game.stallUntil(c.stallEnd);
    game.runUntil(c.stallEnd + 1.0);
    EXPECT_EQ(game.applied(), c.units) << c.what;
  }
}

TEST(KeyTimeline, AKeyHeldAcrossAPauseCountsOnlyTheTimeTheClockRan) {
  // Pressed just before the focus went, released 50 ms after it came back 10 s later.
  Game game;
  game.runUntil(0.010);
  game.push(keyA, true, 0.011);
  game.runUntil(0.020);
  game.resumeAt(10.0);
  const uint64_t resumedAt = game.unit();
  game.push(keyA, false, 10.05);
  game.runUntil(11.0);
  EXPECT_EQ(game.applied(), (std::vector<uint64_t>{unitAt(0.011), unitAt(10.05, resumedAt, 10.0)}));
}

TEST(KeyTimeline, AReleaseThatCameDuringAPauseComesAStepAfterItsPress) {
  // The press is taken at the very step the clock stops at; the release the system sends
  // as the focus goes comes once the clock runs again, at the next step: not 10 s later,
  // and not in the press's own step.
  Game game;
  game.push(keyA, true, 0.0085);
  game.runUntil(0.010);
  game.push(keyA, false, 0.0101);
  game.resumeAt(10.0);
  game.runUntil(11.0);
  EXPECT_EQ(game.applied(), (std::vector<uint64_t>{unitAt(0.0085), unitAt(0.0085) + 1}));
}

}  // namespace
