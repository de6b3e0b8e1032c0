// The targets: two clay plates, two ducks and two rabbits, one of each kind entering from
// each side, and the four fragments of a broken plate. Each instance is advanced once a
// pass by its update, in the order the round's schedule gives.
#pragma once

#include "frame/game.h"

namespace game {

enum class Side : uint8_t { FromLeft, FromRight };

// Every target idle, the fragments absent: the state at a round's start.
void resetTargets(Game& game);

// The updates of the round schedule for the current round, in order.
void runRoundSchedule(Game& game);

void updatePlate(Game& game, Side side);
void updateDuck(Game& game, Side side);
void updateRabbit(Game& game, Side side);
void updateFragments(Game& game);
// The four fragments of a plate hit at (row, col); any still flying vanish first.
void spawnFragments(Game& game, int16_t row, int16_t col);
// XORs every present fragment: erases a drawn set, draws an erased one.
void xorFragments(Game& game);

// An idle instance is launched with chance 0.04 a pass, except while the clock's
// seconds read 0 (then nothing is drawn from the random source).
bool launchRule(Game& game);

// Whether the box at (row, col), heightRows high and widthWords words wide, overlaps the
// sight in the pass of a shot. A hit consumes the shot and starts the hit sound.
bool hitTest(Game& game, int16_t row, int16_t col, int16_t heightRows, int16_t widthWords);

bool allTargetsIdle(const Game& game);

}  // namespace game
