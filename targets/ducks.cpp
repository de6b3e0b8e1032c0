// SPDX-License-Identifier: GPL-3.0-or-later
// Ducks: they fly across the top with a wavering height; a hit duck falls down the screen.
#include <algorithm>
#include <array>

#include "targets/runners.h"
#include "video/blit.h"

namespace game {
namespace {

constexpr int16_t highestRow = 0;
constexpr int16_t lowestFlyingRow = 40;
constexpr int16_t fallRowsPerPass = 8;
constexpr int16_t lastFallingRow = 88;

constexpr std::array<RunnerSide, 2> duckSides{{
    {&Targets::duckFromLeft, 0, +1, duckFarCol, video::Sprite::DuckRight0},
    {&Targets::duckFromRight, duckFarCol, -1, 0, video::Sprite::DuckLeft0},
}};
// Rows 0 to 39, speeds 1 and 2.
constexpr RunnerKind ducks{0, 40, 2, &RoundTally::ducksLaunched};

void fall(Game& game, Runner& d) {
  video::xorSprite(game.machine, video::Sprite::FallingDuck, d.row, d.col);
  d.row = static_cast<int16_t>(d.row + fallRowsPerPass);
  if (d.row > lastFallingRow) {
    d.state = idleState;
    return;
  }
  video::xorSprite(game.machine, video::Sprite::FallingDuck, d.row, d.col);
}

}  // namespace

void updateDuck(Game& game, Side which) {
  const RunnerSide& side = duckSides[static_cast<size_t>(which)];
  Runner& d = game.targets.*side.runner;
  if (d.state == idleState) {
    launchRunner(game, d, side, ducks);
    return;
  }
  if (d.state == fallingState) {
    fall(game, d);
    return;
  }
  if (!advanceRunner(game, d, side)) return;
  // Up a row, level, or down a row, each with chance one third; drawn only for a duck
  // still on the field.
  d.row = static_cast<int16_t>(d.row + static_cast<int>(3 * game.random()) - 1);
  d.row = std::clamp(d.row, highestRow, lowestFlyingRow);
  if (hitTest(game, d.row, d.col, duckBox)) {
    ++game.tally.ducksHit;
    d.state = fallingState;
    video::xorSprite(game.machine, video::Sprite::FallingDuck, d.row, d.col);
    return;
  }
  video::xorSprite(game.machine, runnerFrame(d, side), d.row, d.col);
}

}  // namespace game
