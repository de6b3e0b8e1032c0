// The hunting round's own variables: the sight, the hunter, the shot and the round clock.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct Sight {
  int16_t sightRow = 48;  // top line, 0-104 in steps of 8
  int16_t sightCol = 38;  // byte column of the left edge, even, 0-76
  int16_t drawnSightRow = 48;
  int16_t drawnSightCol = 38;
  int16_t sightSpeed = 1;  // step multiplier: 2 from the second pass of a held direction
  int16_t sightMoved = 0;
  int16_t hunterFrame = 2;
  int16_t shotCooldown = 0;  // 5 in the pass of a shot, then counted down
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
  int16_t clockMinutes = 1;
  int16_t clockSeconds = 30;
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
