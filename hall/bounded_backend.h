// SPDX-License-Identifier: GPL-3.0-or-later
// A backend that ends a replay which runs past its bounds, in game time or in real time,
// by throwing from the game's step: the game unwinds as it does for a check that fails.
#pragma once

#include <chrono>
#include <cstdint>

#include "host/machine/machine.h"

namespace hall {

// The replay reached the game time it is allowed.
struct GameTimeExceeded {};
// The replay took the real time it is allowed.
struct WallTimeExceeded {};

class BoundedBackend : public host::Backend {
 public:
  BoundedBackend(host::Backend& inner, uint64_t lastUnit, std::chrono::milliseconds wallTime)
      : inner_(inner),
        lastUnit_(lastUnit),
        deadline_(std::chrono::steady_clock::now() + wallTime) {}

  void idle(host::Machine& machine) override {
    if (machine.unit() > lastUnit_) throw GameTimeExceeded{};
    // The clock is read once every so many steps: a step costs far less than reading it.
    if (++steps_ % stepsBetweenClockReadings == 0 && std::chrono::steady_clock::now() > deadline_)
      throw WallTimeExceeded{};
    inner_.idle(machine);
  }
  void presentNow(host::Machine& machine) override { inner_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    inner_.speakerChanged(unit, divisor);
  }

 private:
  static constexpr uint64_t stepsBetweenClockReadings = 4096;
  host::Backend& inner_;
  uint64_t lastUnit_;
  std::chrono::steady_clock::time_point deadline_;
  uint64_t steps_ = 0;
};

}  // namespace hall
