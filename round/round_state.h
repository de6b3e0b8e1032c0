// SPDX-License-Identifier: GPL-3.0-or-later
// The hunting round's own variables: the sight, the hunter, the shot and the round clock.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The sight moves over the upper part of the field in steps of 8 rows or 2 byte columns
// (8 pixels), its top line within rows 0-104 and its left edge within byte columns 0-76.
inline constexpr int16_t sightStepRows = 8;
inline constexpr int16_t sightStepCols = 2;
inline constexpr int16_t sightLowestRow = 104;
inline constexpr int16_t sightRightmostCol = 76;
// Where each round starts the sight, and the hunter's frame (the gun straight up).
inline constexpr int16_t startSightRow = 48;
inline constexpr int16_t startSightCol = 38;
inline constexpr int16_t startHunterFrame = 2;
// The hunter stands at the bottom of the field, his top-left corner here (row, byte column).
inline constexpr int16_t hunterRow = 120;
inline constexpr int16_t hunterCol = 34;
// The shot cooldown is set to this in the pass of a shot and counted down from the next;
// a hit drops it by one at once, so that a shot hits one target at most.
inline constexpr int16_t shotCooldownPasses = 5;
inline constexpr int16_t afterHitCooldown = shotCooldownPasses - 1;
// A round lasts one and a half minutes.
inline constexpr int16_t roundMinutes = 1;
inline constexpr int16_t roundSeconds = 30;

struct Sight {
  int16_t sightRow = startSightRow;  // top line, 0-104 in steps of 8
  int16_t sightCol = startSightCol;  // byte column of the left edge, even, 0-76
  int16_t drawnSightRow = startSightRow;
  int16_t drawnSightCol = startSightCol;
  int16_t sightSpeed = 1;  // step multiplier: 2 from the second pass of a held direction
  int16_t sightMoved = 0;
  int16_t hunterFrame = startHunterFrame;
  int16_t shotCooldown = 0;  // shotCooldownPasses in the pass of a shot, then counted down
  int16_t animPhase = 0;     // flips every pass; runners change frame when it is 1

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("sightRow", sightRow);
    visit("sightCol", sightCol);
    visit("drawnSightRow", drawnSightRow);
    visit("drawnSightCol", drawnSightCol);
    visit("sightSpeed", sightSpeed);
    visit("sightMoved", sightMoved);
    visit("hunterFrame", hunterFrame);
    visit("shotCooldown", shotCooldown);
    visit("animPhase", animPhase);
  }
};

struct RoundClock {
  int16_t clockMinutes = roundMinutes;
  int16_t clockSeconds = roundSeconds;
  std::string clockText;  // "mm:ss" as last printed

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("clockMinutes", clockMinutes);
    visit("clockSeconds", clockSeconds);
    visit("clockText", clockText);
  }
};

struct ShotFlash {
  int16_t flashRow = 0;
  int16_t flashCol = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("flashRow", flashRow);
    visit("flashCol", flashCol);
  }
};

}  // namespace game
