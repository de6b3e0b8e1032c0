// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one random source: uniform on [0, 1), never seeded, so every run draws
// the same sequence. The instructions' colours and every target draw take from it.
#pragma once

#include <cstdint>

namespace game {

class RandomSource {
 public:
  // The next number: a multiple of 2^-24 in [0, 1), from a full-period linear
  // congruential step modulo 2^32.
  double operator()() {
    ++draws_;
    state_ = state_ * 214013u + 2531011u;
    return static_cast<double>(state_ >> 8) / 16777216.0;
  }
  // How many numbers have been drawn since the program started.
  uint32_t draws() const { return draws_; }

  // The generator's own state: the state hash checks it, so a replay that drew out of step
  // is caught at once.
  uint32_t rawState() const { return state_; }

  // The state shows the count of draws; the generator's state follows from it.
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("randomDraws", draws_);
  }

 private:
  uint32_t state_ = 0x50000;
  uint32_t draws_ = 0;
};

}  // namespace game
