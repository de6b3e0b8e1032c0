// Rabbits: they run straight across the lower band at a fixed height, and vanish when hit.
#include <array>

#include "targets/runners.h"
#include "video/blit.h"

namespace game {
namespace {

constexpr int16_t rabbitHeightRows = 16;
constexpr int16_t rabbitWidthWords = 3;

constexpr std::array<RunnerSide, 2> rabbitSides{{
    {&Targets::rabbitFromLeft, 0, +1, 74, video::Sprite::RabbitRight0},
    {&Targets::rabbitFromRight, 74, -1, 0, video::Sprite::RabbitLeft0},
}};

}  // namespace

void updateRabbit(Game& game, Side which) {
  const RunnerSide& side = rabbitSides[static_cast<size_t>(which)];
  Runner& r = game.targets.*side.runner;
  if (r.state == idleState) {
    if (!launchRule(game)) return;
    ++game.tally.rabbitsLaunched;
    r.state = 0;
    r.row = static_cast<int16_t>(80 + static_cast<int>(24 * game.random()));
    r.col = side.startCol;
    r.speed = static_cast<int16_t>(1 + static_cast<int>(3 * game.random()));
    video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
    return;
  }
  video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
  if (game.sight.animPhase == 1) r.state = static_cast<int16_t>(1 - r.state);
  r.col = static_cast<int16_t>(r.col + side.direction * r.speed);
  if (pastFarSide(r.col, side)) {
    r.state = idleState;
    return;
  }
  if (hitTest(game, r.row, r.col, rabbitHeightRows, rabbitWidthWords)) {
    ++game.tally.rabbitsHit;
    r.state = idleState;  // gone at once, nothing left on screen
    return;
  }
  video::xorSprite(game.machine, runnerFrame(r, side), r.row, r.col);
}

}  // namespace game
