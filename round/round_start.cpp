// SPDX-License-Identifier: GPL-3.0-or-later
// The championship's and each round's start: the variables reset and the play-field drawn.
#include <array>

#include "round/round.h"
#include "targets/targets.h"
#include "video/blit.h"

namespace game {
namespace {

struct ScenePiece {
  video::Sprite sprite;
  bool xored;  // the sky pieces mix with what lies beneath; the rest is opaque
  int16_t row;
  int16_t col;
};

// In drawing order: the backdrops, the sky pieces (two of the small ones mix with the
// backdrops' top rows), the ground pieces.
constexpr std::array<ScenePiece, 11> scene{{
    {video::Sprite::LeftBackdrop, false, 48, 0},
    {video::Sprite::RightBackdrop, false, 48, 50},
    {video::Sprite::LargeSkyPiece, true, 8, 8},
    {video::Sprite::LargeSkyPiece, true, 16, 48},
    {video::Sprite::SmallSkyPiece, true, 32, 12},
    {video::Sprite::SmallSkyPiece, true, 48, 26},
    {video::Sprite::SmallSkyPiece, true, 44, 60},
    {video::Sprite::GroundPiece, false, 120, 4},
    {video::Sprite::GroundPiece, false, 104, 62},
    {video::Sprite::GroundPiece, false, 144, 12},
    {video::Sprite::GroundPiece, false, 152, 52},
}};

}  // namespace

void drawScene(Game& game) {
  for (const ScenePiece& p : scene) {
    if (p.xored) {
      video::xorSprite(game.machine, p.sprite, p.row, p.col);
    } else {
      video::pokeSprite(game.machine, p.sprite, p.row, p.col);
    }
  }
}

Screen startChampionship(Game& game) {
  game.championship.roundNumber = game.settings.firstRound;
  game.championship.championshipScore = 0;
  return Screen::StartRound;
}

Screen startRound(Game& game) {
  game.clock.clockMinutes = roundMinutes;
  game.clock.clockSeconds = roundSeconds;
  armRoundClock(game);

  Sight& s = game.sight;
  s.sightRow = startSightRow;
  s.sightCol = startSightCol;
  s.drawnSightRow = s.sightRow;
  s.drawnSightCol = s.sightCol;
  s.hunterFrame = startHunterFrame;
  s.sightSpeed = 1;
  s.shotCooldown = 0;
  s.animPhase = 0;
  resetTargets(game);
  game.tally = RoundTally{};

  // The round expects the graphics mode in force already; it only clears the screen.
  game.machine.display.clear();
  drawScene(game);
  video::xorSprite(game.machine, video::Sprite::Sight, s.sightRow, s.sightCol);
  video::pokeSprite(game.machine, video::hunterFrame(s.hunterFrame), hunterRow, hunterCol);
  return Screen::RoundLoop;
}

}  // namespace game
