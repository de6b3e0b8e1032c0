// SPDX-License-Identifier: GPL-3.0-or-later
// The round results screen: shots, hits, misses and the effectiveness on each kind.
#include <string>
#include <utility>

#include "championship/championship.h"
#include "championship/percentages.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

using namespace host::text;
constexpr int launchedColumn = 16, hitsColumn = 26, percentColumn = 40;

// A kind that was not launched keeps 100 and never fails the round.
int16_t kindPercent(int hits, int launched) {
  return launched > 0 ? percentRoundedToNearest(hits, launched) : 100;
}

void printKindRow(host::Display& d, int row, const char* name, int launched, int hits,
                  int16_t percent) {
  d.locate(row, 6);
  d.print(name);
  d.locate(row, launchedColumn);
  d.printNumber(launched);
  if (launched > 0) {
    d.locate(row, hitsColumn);
    d.printNumber(hits);
    d.locate(row, percentColumn);
    d.printNumber(percent);
    d.print("%");
  } else {
    // The dashes sit under the last digit of a two-digit count and percentage.
    d.locate(row, hitsColumn);
    d.print("  -");
    d.locate(row, percentColumn + 2);
    d.print("-");
  }
}

// A label, then a number at the next print zone (column 29 for these labels).
void printCount(host::Display& d, int row, const char* label, int value) {
  d.locate(row, 1);
  d.print(label);
  d.nextZone();
  d.printNumber(value);
}

void printBracketedPercent(host::Display& d, int percent) {
  d.print("  (");
  d.printNumber(percent);
  d.print("% )");
}

}  // namespace

RoundResults computeResults(const RoundTally& t) {
  RoundResults r;
  r.totalLaunched = static_cast<int16_t>(t.platesLaunched + t.ducksLaunched + t.rabbitsLaunched);
  r.totalHits = static_cast<int16_t>(t.rabbitsHit + t.ducksHit + t.platesHit);
  // Every round launches plates in play. Should one ever launch none, the plates count
  // like any kind not launched (100, shown with dashes), and a round with no target at
  // all has an overall figure of 0.
  r.overallPercent = r.totalLaunched > 0 ? percentRoundedDown(r.totalHits, r.totalLaunched) : 0;
  r.platesPercent = t.platesLaunched > 0 ? percentRoundedDown(t.platesHit, t.platesLaunched) : 100;
  r.rabbitsPercent = kindPercent(t.rabbitsHit, t.rabbitsLaunched);
  r.ducksPercent = kindPercent(t.ducksHit, t.ducksLaunched);
  return r;
}

Screen showRoundResults(Game& game) {
  host::Machine& m = game.machine;
  // No clock event may print from here on: it would move the cursor.
  m.clockEvent.switchOff();
  m.waitTicks(host::Machine::secondsToTicks(1));
  queueTone(game, 1500, 0.3);
  host::Display& d = m.display;
  d.setMode(host::VideoMode::Text80);

  const RoundTally& t = game.tally;
  game.results = computeResults(t);
  const RoundResults& r = game.results;

  d.setColor(white, green);
  d.locate(1, 1);
  d.print("    RESULTADOS RONDA");
  d.printNumber(game.championship.roundNumber);
  d.print(std::string(35, ' '));

  d.setColor(yellow, black);
  printCount(d, 3, " - DISPAROS EFECTUADOS", t.shotsFired);
  printCount(d, 5, " - BLANCOS  CERTEROS", r.totalHits);
  printBracketedPercent(d, r.overallPercent);
  printCount(d, 7, " - BLANCOS  FALLIDOS", r.totalLaunched - r.totalHits);
  printBracketedPercent(d, 100 - r.overallPercent);

  d.setColor(lightMagenta, black);
  printCount(d, 9, " - TOTAL BLANCOS MOVILES", r.totalLaunched);
  d.locate(11, 1);
  d.print(" - ESTADISTICA POR BLANCO:");

  d.setColor(lightRed, black);
  for (const auto& [column, heading] : {std::pair{6, "BLANCO"}, std::pair{16, "SALEN"},
                                        std::pair{26, "DADOS"}, std::pair{36, "EFECTIVIDAD"}}) {
    d.locate(13, column);
    d.print(heading);
  }
  d.setColor(lightCyan, black);
  printKindRow(d, 15, "PLATOS", t.platesLaunched, t.platesHit, r.platesPercent);
  printKindRow(d, 17, "CONEJOS", t.rabbitsLaunched, t.rabbitsHit, r.rabbitsPercent);
  printKindRow(d, 19, "PATOS", t.ducksLaunched, t.ducksHit, r.ducksPercent);
  d.locate(20, 1);
  return Screen::JudgeRound;
}

}  // namespace game
