// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/game_invariants.h"

namespace fuzzing {
namespace {

// The sight's top line moves in steps of 8 from 0 to 104, its left edge in steps of 2
// from byte column 0 to 76.
constexpr int lastSightRow = 104;
constexpr int lastSightCol = 76;

}  // namespace

// Checks the target counts, then the sight, then the drawing, and returns a message for the first
// rule found broken; later ones are not looked at. An empty result means that all of them hold.
std::optional<std::string> brokenInvariant(const game::Game& game) {
  const game::RoundTally& t = game.tally;
  struct Count {
    const char* what;
    int hit, launched;
  };
  for (const Count& c :
       {Count{"plates", t.platesHit, t.platesLaunched},
        Count{"rabbits", t.rabbitsHit, t.rabbitsLaunched},
        Count{"ducks", t.ducksHit, t.ducksLaunched},
        Count{"the round's targets", game.results.totalHits, game.results.totalLaunched}}) {
    // Equal counts are allowed, since every target may be hit. Three plates hit of two launched
    // gives "plates: 3 hit of 2 launched". A negative launch count fails too, as no hit count of
    // zero or more can fit under it.
    if (c.hit < 0 || c.hit > c.launched) {
      return std::string(c.what) + ": " + std::to_string(c.hit) + " hit of " +
             std::to_string(c.launched) + " launched";
    }
  }
  const game::Sight& s = game.sight;
  // Both limits are themselves valid positions, and only the range is tested, not the step.
  if (s.sightRow < 0 || s.sightRow > lastSightRow || s.sightCol < 0 || s.sightCol > lastSightCol) {
    return "the sight left the field: row " + std::to_string(s.sightRow) + ", column " +
           std::to_string(s.sightCol);
  }
  if (game.machine.display.blitsOutsideScreen != 0) {
    return std::to_string(game.machine.display.blitsOutsideScreen) +
           " blocks drawn outside the screen";
  }
  return std::nullopt;
}

}  // namespace fuzzing
