// SPDX-License-Identifier: GPL-3.0-or-later
// What rabbits and ducks share: the launch at a random row and speed, and the step across.
#include "targets/runners.h"

#include "video/blit.h"

namespace game {

bool launchRunner(Game& game, Runner& r, const RunnerSide& side, const RunnerKind& kind) {
  if (!launchRule(game)) return false;
  ++(game.tally.*kind.launched);
  r.state = 0;
  r.row = static_cast<int16_t>(kind.firstRow + static_cast<int>(kind.rowChoices * game.random()));
  r.col = side.startCol;
  r.speed = static_cast<int16_t>(1 + static_cast<int>(kind.speedChoices * game.random()));
  video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
  return true;
}

bool advanceRunner(Game& game, Runner& r, const RunnerSide& side) {
  video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
  if (game.sight.animPhase == 1) r.state = static_cast<int16_t>(1 - r.state);
  r.col = static_cast<int16_t>(r.col + side.direction * r.speed);
  const bool gone = side.direction > 0 ? r.col > side.farLimit : r.col < side.farLimit;
  if (gone) r.state = idleState;
  return !gone;
}

}  // namespace game
