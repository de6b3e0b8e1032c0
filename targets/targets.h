// SPDX-License-Identifier: GPL-3.0-or-later
// The targets: two clay plates, two ducks and two rabbits, one of each kind entering from
// each side, and the four fragments of a broken plate. Each instance is advanced once a
// pass by its update, in the order the round's schedule gives.
#pragma once

#include "frame/game.h"
#include "video/sprite_catalogue.h"

namespace game {

enum class Side : uint8_t { FromLeft, FromRight };

// The paths' limits in byte columns. A target entering from the left starts at column 0
// and leaves once its column passes the far limit; one from the right starts at the far
// limit and leaves once its column passes 0.
inline constexpr int16_t plateFarCol = 76;
inline constexpr int16_t rabbitFarCol = 74;
inline constexpr int16_t duckFarCol = 72;
// A plate climbs until it reaches the level band, flies level across it and drops beyond
// it; the band is the same stretch of screen for both plates.
inline constexpr int16_t levelBandFirst = 26;
inline constexpr int16_t levelBandLast = 54;

// The box a shot must overlap: each kind's sprite, the same size on either side and in
// either frame.
inline constexpr video::Sprite plateBox = video::Sprite::Plate;
inline constexpr video::Sprite rabbitBox = video::Sprite::RabbitRight0;
inline constexpr video::Sprite duckBox = video::Sprite::DuckRight0;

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

// Whether the box at (row, col), the size of sprite `box`, overlaps the sight's in the pass
// of a shot. A hit consumes the shot and starts the hit sound.
bool hitTest(Game& game, int16_t row, int16_t col, video::Sprite box);

bool allTargetsIdle(const Game& game);

}  // namespace game
