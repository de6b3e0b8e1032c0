// SPDX-License-Identifier: GPL-3.0-or-later
// Rabbits: they run straight across the lower band at a fixed height, and vanish when hit.
#include <array>

#include "targets/runners.h"
#include "video/blit.h"

namespace game {
namespace {

constexpr std::array<RunnerSide, 2> rabbitSides{{
    {&Targets::rabbitFromLeft, 0, +1, rabbitFarCol, video::Sprite::RabbitRight0},
    {&Targets::rabbitFromRight, rabbitFarCol, -1, 0, video::Sprite::RabbitLeft0},
}};
// Rows 80 to 103, speeds 1 to 3.
constexpr RunnerKind rabbits{80, 24, 3, &RoundTally::rabbitsLaunched};

}  // namespace

void updateRabbit(Game& game, Side which) {
  const RunnerSide& side = rabbitSides[static_cast<size_t>(which)];
  Runner& r = game.targets.*side.runner;
  if (r.state == idleState) {
    launchRunner(game, r, side, rabbits);
    return;
  }
  if (!advanceRunner(game, r, side)) return;
  if (hitTest(game, r.row, r.col, rabbitBox)) {
    ++game.tally.rabbitsHit;
    r.state = idleState;  // gone at once, nothing left on screen
    return;
  }
  video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
}

}  // namespace game
