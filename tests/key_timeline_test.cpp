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
using host::unitsPerTick;

constexpr uint8_t keyA = 0x04, keyB = 0x05;
constexpr uint64_t tick = unitsPerTick;  // the unit of the first system tick after unit 0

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
      {"two taps in one batch, 60 ms apart",
       {{keyA, true, 0.005}, {keyA, false, 0.065}, {keyA, true, 0.125}, {keyA, false, 0.185}},
       0.200,
       {unitAt(0.005), unitAt(0.065), unitAt(0.125), unitAt(0.185)}},
      {"two taps in one batch, all at one moment: each press read by a tick's pass, the gap a "
       "step of its own",
       {{keyA, true, 0.010}, {keyA, false, 0.010}, {keyA, true, 0.010}, {keyA, false, 0.010}},
       0.100,
       {unitAt(0.010), tick + 1, tick + 2, 2 * tick + 1}},
      {"another key's change may share the step",
       {{keyA, true, 0.010}, {keyB, true, 0.010}, {keyA, false, 0.010}},
       0.100,
       {unitAt(0.010), unitAt(0.010), tick + 1}},
      {"events older than the clock's restart: the first at the restart, the rest spaced on",
       {{keyA, true, 0.1}, {keyA, false, 0.16}, {keyB, true, 0.3}, {keyB, false, 0.36}},
       restart,
       {1, unitAt(restart + 0.06, 1, restart), unitAt(restart + 0.2, 1, restart),
        unitAt(restart + 0.26, 1, restart)}},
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

TEST(KeyTimeline, AReleaseThatCameDuringAPauseComesOnceThePressWasRead) {
  // The press is taken at the very step the clock stops at; the release the system sends
  // as the focus goes comes once the clock runs again, in the step after the next tick's:
  // not 10 s later, and not before a pass of the round has read the press.
  Game game;
  game.push(keyA, true, 0.0085);
  game.runUntil(0.010);
  game.push(keyA, false, 0.0101);
  game.resumeAt(10.0);
  game.runUntil(11.0);
  EXPECT_EQ(game.applied(), (std::vector<uint64_t>{unitAt(0.0085), tick + 1}));
}

// The round reads its keys once a tick, in the step of the tick: a press stays down until
// that step has run, however quickly it was let go, and no longer than it was held when
// that was longer.
TEST(KeyTimeline, APressIsHeldUntilATicksPassHasReadIt) {
  struct TapCase {
    const char* what;
    double pressedAt;
    double heldFor;
    std::vector<uint64_t> units;
  };
  const double tickSeconds = tick * unitSeconds;
  const TapCase cases[] = {
      {"a tap of no time, early in a tick", 0.004, 0.0, {unitAt(0.004), tick + 1}},
      {"a tap of no time a step before a tick", tickSeconds - 0.003, 0.0, {tick - 1, tick + 1}},
      {"a tap of no time in a tick's step: read at once",
       tickSeconds - 0.0001,
       0.0,
       {tick, tick + 1}},
      {"a 30 ms tap that ends before the tick", 0.004, 0.030, {unitAt(0.004), tick + 1}},
      {"a tap that ends after the tick: at its own time",
       0.004,
       0.070,
       {unitAt(0.004), unitAt(0.074)}},
  };
  for (const TapCase& c : cases) {
    Game game;
    game.push(keyA, true, c.pressedAt);
    game.push(keyA, false, c.pressedAt + c.heldFor);
    game.runUntil(1.0);
    EXPECT_EQ(game.applied(), c.units) << c.what;
  }
}

}  // namespace
