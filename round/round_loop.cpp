// SPDX-License-Identifier: GPL-3.0-or-later
// The round loop: a pass a tick moving the sight, turning the hunter, shooting, updating
// the targets, and testing ESC, the pause key and the end of the round.
#include <algorithm>
#include <array>

#include "frame/keyboard_service.h"
#include "host/machine/scan_codes.h"
#include "round/round.h"
#include "targets/targets.h"
#include "video/blit.h"

namespace game {
namespace {

// The hunter turns his gun towards the sight: frame 0 for the leftmost band of columns,
// frame 4 for the rightmost. The later tests override the earlier.
int16_t frameForColumn(int16_t col) {
  int16_t frame = 2;
  if (col < 29) frame = 1;
  if (col > 54) frame = 3;
  if (col < 13) frame = 0;
  if (col > 67) frame = 4;
  return frame;
}

// The four direction keys, each a step of 8 rows or 2 byte columns (8 pixels).
struct Direction {
  ControlKey key;
  int16_t rows;
  int16_t cols;
};
constexpr std::array<Direction, 4> directions{{
    {keyUp, -sightStepRows, 0},
    {keyDown, sightStepRows, 0},
    {keyLeft, 0, -sightStepCols},
    {keyRight, 0, sightStepCols},
}};

void moveSight(Game& game) {
  Sight& s = game.sight;
  s.sightMoved = 0;
  // Opposite keys cancel, but still count as movement.
  for (const Direction& d : directions) {
    if (!controlHeld(game, d.key)) continue;
    s.sightMoved = 1;
    s.sightRow = static_cast<int16_t>(
        std::clamp(s.sightRow + d.rows * s.sightSpeed, 0, int{sightLowestRow}));
    s.sightCol = static_cast<int16_t>(
        std::clamp(s.sightCol + d.cols * s.sightSpeed, 0, int{sightRightmostCol}));
  }
  // From the second pass of a held direction every step is doubled.
  s.sightSpeed = s.sightMoved ? 2 : 1;
  // Erased and drawn in every pass, moved or not.
  video::xorSprite(game.machine, video::Sprite::Sight, s.drawnSightRow, s.drawnSightCol);
  video::xorSprite(game.machine, video::Sprite::Sight, s.sightRow, s.sightCol);
  s.drawnSightRow = s.sightRow;
  s.drawnSightCol = s.sightCol;
}

void turnHunter(Game& game) {
  Sight& s = game.sight;
  const int16_t frame = frameForColumn(s.sightCol);
  if (frame == s.hunterFrame) return;  // redrawn only when the frame changes
  s.hunterFrame = frame;
  video::pokeSprite(game.machine, video::hunterFrame(frame), hunterRow, hunterCol);
}

void shoot(Game& game) {
  Sight& s = game.sight;
  if (s.shotCooldown > 0) {
    --s.shotCooldown;
    return;
  }
  if (!controlHeld(game, keyFire)) return;
  shotEffect(game);
  s.shotCooldown = shotCooldownPasses;
  ++game.tally.shotsFired;
}

bool escHeld(const Game& game) {
  return game.machine.bank.byte(
             static_cast<uint16_t>(game.controls.keyTableBase + host::scan_code::escape)) != 0;
}

void pauseWhileHeld(Game& game) {
  // The clock stands still while paused; "PAUSA" pressed again pauses again.
  while (controlHeld(game, keyPause)) {
    game.machine.clockEvent.switchOff();
    waitForKey(game.machine);
    game.machine.clockEvent.switchOn();
  }
}

bool roundOver(const Game& game) {
  return game.clock.clockMinutes == 0 && game.clock.clockSeconds == 0 && allTargetsIdle(game);
}

}  // namespace

Screen roundLoop(Game& game) {
  for (;;) {
    Sight& s = game.sight;
    s.animPhase = static_cast<int16_t>(1 - s.animPhase);
    moveSight(game);
    turnHunter(game);
    shoot(game);
    runRoundSchedule(game);
    if (escHeld(game)) return Screen::ShutDown;
    pauseWhileHeld(game);
    game.machine.waitNextTick();
    // Tested after the wait, so the last pass is complete on screen.
    if (roundOver(game)) return Screen::ShowRoundResults;
  }
}

}  // namespace game
