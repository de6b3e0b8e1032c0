// SPDX-License-Identifier: GPL-3.0-or-later
// The round clock: armed at a round's start, one second less at every tick of its event.
#include <string>

#include "round/round.h"

namespace game {
namespace {

constexpr double clockIntervalSeconds = 1.0;  // counted in whole ticks: 18
constexpr int clockTextColour = 3;

std::string twoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void armRoundClock(Game& game) {
  game.machine.clockEvent.arm(host::Machine::secondsToTicks(clockIntervalSeconds),
                              [&game] { clockTick(game); });
  game.machine.clockEvent.switchOn();
}

void clockTick(Game& game) {
  RoundClock& c = game.clock;
  if (--c.clockSeconds < 0) {
    c.clockSeconds = 59;
    if (--c.clockMinutes < 0) {
      // Time is up: the clock stays at 0:00 and never shows a negative time.
      c.clockMinutes = 0;
      c.clockSeconds = 0;
    }
  }
  c.clockText = twoDigits(c.clockMinutes) + ":" + twoDigits(c.clockSeconds);
  host::Display& d = game.machine.display;
  d.setForeground(clockTextColour);
  d.locate(24, 2);
  d.print(c.clockText);
}

}  // namespace game
