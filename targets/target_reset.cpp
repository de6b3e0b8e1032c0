// SPDX-License-Identifier: GPL-3.0-or-later
// The targets' rest state: every target idle and no fragment flying, set at a round's start
// and awaited at its end.
#include "targets/targets.h"

namespace game {

void resetTargets(Game& game) {
  Targets& t = game.targets;
  for (Fragment& f : t.fragments) f.row = 0;
  for (Runner* r : {&t.rabbitFromLeft, &t.rabbitFromRight, &t.duckFromLeft, &t.duckFromRight}) {
    r->state = idleState;
  }
  t.plateFromLeft.row = idlePlateRow;
  t.plateFromRight.row = idlePlateRow;
}

bool allTargetsIdle(const Game& game) {
  const Targets& t = game.targets;
  for (const Runner* r :
       {&t.rabbitFromLeft, &t.rabbitFromRight, &t.duckFromLeft, &t.duckFromRight}) {
    if (r->state != idleState) return false;
  }
  for (const Fragment& f : t.fragments) {
    if (f.row != 0) return false;
  }
  return t.plateFromLeft.row == idlePlateRow && t.plateFromRight.row == idlePlateRow;
}

}  // namespace game
