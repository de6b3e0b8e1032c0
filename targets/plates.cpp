// SPDX-License-Identifier: GPL-3.0-or-later
// Clay plates: thrown up from one side, level across the middle, dropping towards the
// far side; a hit plate breaks into the four fragments.
#include <array>

#include "targets/targets.h"
#include "video/blit.h"

namespace game {
namespace {

struct PlateSide {
  Plate Targets::*plate;
  int16_t startCol;
  int16_t direction;  // +1 moving right, -1 moving left
  int16_t farLimit;   // it leaves once its column passes this
};
constexpr std::array<PlateSide, 2> plateSides{{
    {&Targets::plateFromLeft, 0, +1, plateFarCol},
    {&Targets::plateFromRight, plateFarCol, -1, 0},
}};

bool beyond(int16_t col, int16_t limit, int16_t direction) {
  return direction > 0 ? col > limit : col < limit;
}

void launch(Game& game, Plate& p, const PlateSide& side) {
  ++game.tally.platesLaunched;
  p.row = static_cast<int16_t>(120 - static_cast<int>(64 * game.random()));
  p.col = side.startCol;
  p.vSpeed = static_cast<int16_t>(1 + static_cast<int>(3 * game.random()));
  p.hSpeed = static_cast<int16_t>(1 + static_cast<int>(p.vSpeed * game.random()));
  video::xorSprite(game.machine, video::Sprite::Plate, p.row, p.col);
}

}  // namespace

void updatePlate(Game& game, Side which) {
  const PlateSide& side = plateSides[static_cast<size_t>(which)];
  Plate& p = game.targets.*side.plate;
  if (p.row == idlePlateRow) {
    if (launchRule(game)) launch(game, p, side);
    return;
  }
  video::xorSprite(game.machine, video::Sprite::Plate, p.row, p.col);
  p.col = static_cast<int16_t>(p.col + side.direction * p.hSpeed);
  if (beyond(p.col, side.farLimit, side.direction)) {
    p.row = idlePlateRow;
    return;
  }
  // Climbing before the level band (seen from its own side), dropping after it.
  const int16_t bandNear = side.direction > 0 ? levelBandFirst : levelBandLast;
  const int16_t bandFar = side.direction > 0 ? levelBandLast : levelBandFirst;
  if (beyond(bandNear, p.col, side.direction)) p.row = static_cast<int16_t>(p.row - p.vSpeed);
  if (beyond(p.col, bandFar, side.direction)) p.row = static_cast<int16_t>(p.row + p.vSpeed);
  if (p.row < 0) p.row = 0;  // it slides along the top; there is no clamp at the bottom
  if (hitTest(game, p.row, p.col, plateBox)) {
    ++game.tally.platesHit;
    spawnFragments(game, p.row, p.col);
    p.row = idlePlateRow;
    return;
  }
  video::xorSprite(game.machine, video::Sprite::Plate, p.row, p.col);
}

}  // namespace game
