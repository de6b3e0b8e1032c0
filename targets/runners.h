// SPDX-License-Identifier: GPL-3.0-or-later
// What rabbits and ducks share: one instance per side, launched at a random height and
// speed, running straight across and changing frame every second pass.
#pragma once

#include "targets/targets.h"
#include "video/sprite_catalogue.h"

namespace game {

struct RunnerSide {
  Runner Targets::*runner;
  int16_t startCol;
  int16_t direction;  // +1 moving right, -1 moving left
  int16_t farLimit;   // it leaves once its column passes this
  video::Sprite frame0;
};

// What one kind of runner starts with: a row of firstRow + INT(rowChoices x r) and a
// speed of 1 + INT(speedChoices x r), counted in its launched counter.
struct RunnerKind {
  int16_t firstRow;
  int16_t rowChoices;
  int16_t speedChoices;
  int16_t RoundTally::*launched;
};

// The sprite of a moving runner's current frame (0 or 1).
inline video::Sprite runnerFrame(const Runner& r, const RunnerSide& side) {
  return static_cast<video::Sprite>(static_cast<int>(side.frame0) + r.state);
}

// An idle runner under the launch rule: counted, given its start values (random row, then
// random speed) and drawn at its start. Returns whether it was launched.
bool launchRunner(Game& game, Runner& r, const RunnerSide& side, const RunnerKind& kind);

// A moving runner's step: erased where it was drawn, its frame turned when the phase says
// so, moved on. Returns false once it has left the field; it is idle then, and stays erased.
bool advanceRunner(Game& game, Runner& r, const RunnerSide& side);

}  // namespace game
