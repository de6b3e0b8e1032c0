// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict after each round, the score, the step to the next round, the congratulation
// after the fifth and the end screen.
#include "championship/championship.h"
#include "frame/keyboard_service.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

// Passing round 5 is what wins; a higher number is never played from here.
constexpr int16_t lastRound = 5;
constexpr int16_t pointsPerPercent = 5;
constexpr int16_t championshipBonus = 2500;

}  // namespace

// The limits are inclusive: exactly 75 and 50 pass. The overall and plate figures come rounded
// down, ducks and rabbits to the nearest, so 50 hits of 101 gives 49 and fails for plates but
// gives 50 and passes for ducks.
bool roundIsPassed(const RoundResults& r) {
  return r.overallPercent >= 75 && r.platesPercent >= 50 && r.ducksPercent >= 50 &&
         r.rabbitsPercent >= 50;
}

Screen judgeRound(Game& game) {
  host::Machine& m = game.machine;
  host::Display& d = m.display;
  Championship& c = game.championship;
  const RoundResults& r = game.results;
  c.roundPassed = roundIsPassed(r);

  d.setColor(host::text::white + host::text::blinking, host::text::black);
  d.locate(21, 1);
  if (c.roundPassed) {
    d.print(" RONDA");
    d.printNumber(c.roundNumber);
    d.print(" SUPERADA CON EFECTIVIDAD DEL");
    d.printNumber(r.overallPercent);
    d.print("%");
  } else {
    d.print(" \xAD\xAD\xAD NO CONSEGUISTE SUPERAR LA RONDA");
    d.printNumber(c.roundNumber);
    d.print("!!!");
  }
  // A failed round scores too: 60% still adds 300. Five rounds at 100% make 2500, and the bonus
  // brings that to 5000, well inside int16_t.
  c.championshipScore =
      static_cast<int16_t>(c.championshipScore + pointsPerPercent * r.overallPercent);
  d.setColor(host::text::white, host::text::black);

  // Keys pressed during the hold do nothing; then a fresh press goes on.
  m.waitTicks(host::Machine::secondsToTicks(4));
  waitForKey(m);
  // championshipWon and endChampionship set no mode of their own and draw in this one.
  d.setMode(host::VideoMode::Graphics320);

  if (!c.roundPassed) return Screen::EndChampionship;
  // The number moves on only after a pass, so after round 5 it becomes 6.
  if (++c.roundNumber > lastRound) return Screen::ChampionshipWon;
  return Screen::StartRound;
}

Screen championshipWon(Game& game) {
  host::Machine& m = game.machine;
  m.clockEvent.switchOff();
  m.display.setForeground(1);
  m.display.locate(12, 11);
  m.display.print("!!! ENHORABUENA !!!");
  game.championship.championshipScore =
      static_cast<int16_t>(game.championship.championshipScore + championshipBonus);
  m.waitTicks(host::Machine::secondsToTicks(2));
  return Screen::EndChampionship;
}

// Returns without waiting: recordEntry does not clear the display, so the points stay visible
// while it asks for a name or waits for a key.
Screen endChampionship(Game& game) {
  host::Machine& m = game.machine;
  host::Display& d = m.display;
  m.clockEvent.switchOff();
  d.clear();
  d.setForeground(3);
  d.locate(8, 16);
  d.print("- F I N -");
  d.setForeground(1);
  d.locate(12, 14);
  d.print("PUNTOS: ");
  d.printNumber(game.championship.championshipScore);
  return Screen::RecordEntry;
}

}  // namespace game
