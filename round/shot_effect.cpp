// SPDX-License-Identifier: GPL-3.0-or-later
// The shot's muzzle flash and falling tones, and the hit's sweep.
#include <array>

#include "round/round.h"
#include "video/blit.h"

namespace game {
namespace {

struct FlashPlace {
  int16_t row;
  int16_t col;
};

// The muzzle of the gun for each hunter frame, far left to far right.
constexpr std::array<FlashPlace, 5> flashPlaces{
    {{120, 28}, {112, 32}, {104, 36}, {112, 40}, {120, 44}}};

// The shot's low, falling burst.
constexpr std::array<double, 12> shotTones{100, 75, 75, 70, 70, 65, 65, 60, 60, 55, 50, 45};
constexpr double effectToneTicks = 0.1;

}  // namespace

void shotEffect(Game& game) {
  const FlashPlace& place = flashPlaces[static_cast<size_t>(game.sight.hunterFrame)];
  game.flash.flashRow = place.row;
  game.flash.flashCol = place.col;
  video::xorSprite(game.machine, video::Sprite::ShotFlash, place.row, place.col);
  // The flash is erased right after the tones are queued; show it for one frame.
  game.machine.presentNow();
  for (double hz : shotTones) queueTone(game, hz, effectToneTicks);
  video::xorSprite(game.machine, video::Sprite::ShotFlash, place.row, place.col);
}

void hitSound(Game& game) {
  for (int hz = 2000; hz >= 1000; hz -= 150) queueTone(game, hz, effectToneTicks);
}

}  // namespace game
