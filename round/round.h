// SPDX-License-Identifier: GPL-3.0-or-later
// The hunting round: its start and scenery, its loop, its clock and the shot's effects.
#pragma once

#include "frame/game.h"

namespace game {

Screen startChampionship(Game& game);
// Prepares one round of 1:30 and hands over to its loop.
Screen startRound(Game& game);
// Passes of the round, one per system tick, until the round is over (or ESC ends it all).
Screen roundLoop(Game& game);

// The play-field's fixed scenery.
void drawScene(Game& game);

// Arms the round clock's once-a-second event afresh and switches it on.
void armRoundClock(Game& game);
// What the clock event runs: one second less, shown in the bottom-left corner.
void clockTick(Game& game);

// The muzzle flash at the gun's end and the shot's twelve falling tones.
void shotEffect(Game& game);
// The hit's high falling sweep of seven tones.
void hitSound(Game& game);

}  // namespace game
