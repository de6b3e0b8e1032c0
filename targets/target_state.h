// SPDX-License-Identifier: GPL-3.0-or-later
// The targets of a round and the round tally.
#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr int16_t idleState = 3;     // rabbits and ducks not on screen
inline constexpr int16_t fallingState = 4;  // a hit duck on its way down
inline constexpr int16_t idlePlateRow = 200;

struct Plate {
  int16_t row = idlePlateRow;  // 200 while idle
  int16_t col = 0;
  int16_t hSpeed = 0;
  int16_t vSpeed = 0;

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("row", row);
    visit("col", col);
    visit("hSpeed", hSpeed);
    visit("vSpeed", vSpeed);
  }
};

// A rabbit or a duck: state 0 or 1 while it moves (the frame shown), 3 idle, 4 falling.
struct Runner {
  int16_t state = idleState;
  int16_t row = 0;
  int16_t col = 0;
  int16_t speed = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("state", state);
    visit("row", row);
    visit("col", col);
    visit("speed", speed);
  }
};

struct Fragment {
  int16_t row = 0;  // 0: absent
  int16_t col = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("row", row);
    visit("col", col);
  }
};

enum FragmentIndex { fragmentUpLeft, fragmentDownLeft, fragmentUpRight, fragmentDownRight };

struct Targets {
  Plate plateFromLeft, plateFromRight;
  Runner duckFromLeft, duckFromRight;
  Runner rabbitFromLeft, rabbitFromRight;
  std::array<Fragment, 4> fragments;  // by FragmentIndex

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("plateFromLeft", plateFromLeft);
    visit("plateFromRight", plateFromRight);
    visit("duckFromLeft", duckFromLeft);
    visit("duckFromRight", duckFromRight);
    visit("rabbitFromLeft", rabbitFromLeft);
    visit("rabbitFromRight", rabbitFromRight);
    visit("fragmentUpLeft", fragments[fragmentUpLeft]);
    visit("fragmentDownLeft", fragments[fragmentDownLeft]);
    visit("fragmentUpRight", fragments[fragmentUpRight]);
    visit("fragmentDownRight", fragments[fragmentDownRight]);
  }
};

struct RoundTally {
  int16_t shotsFired = 0;
  int16_t platesLaunched = 0;
  int16_t platesHit = 0;
  int16_t rabbitsLaunched = 0;
  int16_t rabbitsHit = 0;
  int16_t ducksLaunched = 0;
  int16_t ducksHit = 0;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("shotsFired", shotsFired);
    visit("platesLaunched", platesLaunched);
    visit("platesHit", platesHit);
    visit("rabbitsLaunched", rabbitsLaunched);
    visit("rabbitsHit", rabbitsHit);
    visit("ducksLaunched", ducksLaunched);
    visit("ducksHit", ducksHit);
  }
};

}  // namespace game
