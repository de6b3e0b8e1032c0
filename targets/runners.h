// What rabbits and ducks share: one instance per side, running straight across and
// changing frame every second pass.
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

inline bool pastFarSide(int16_t col, const RunnerSide& side) {
  return side.direction > 0 ? col > side.farLimit : col < side.farLimit;
}

// The sprite of a moving runner's current frame (0 or 1).
inline video::Sprite runnerFrame(const Runner& r, const RunnerSide& side) {
  return static_cast<video::Sprite>(static_cast<int>(side.frame0) + r.state);
}

}  // namespace game
