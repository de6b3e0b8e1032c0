// SPDX-License-Identifier: GPL-3.0-or-later
// A player that presses and releases keys at random moments, from a stream of numbers (a
// fuzzer's input, or a pseudo-random generator), checking the game's invariants at every
// pass. When the stream runs dry, it closes the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frame/game.h"

namespace fuzzing {

class RandomKeys : public host::Backend {
 public:
  // `draw` gives the next number, or nothing when there are no more. `broken` hears of
  // every invariant broken, with the rule.
  RandomKeys(const game::Game& game, std::function<std::optional<uint32_t>()> draw,
             std::function<void(const std::string&)> broken)
      : game_(game), draw_(std::move(draw)), broken_(std::move(broken)) {}

  void idle(host::Machine& machine) override;
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

  // Releases every key held, e.g. before another player takes over.
  void releaseAll(host::Machine& machine);

 private:
  void pressOrRelease(host::Machine& machine, uint32_t choice);
  void press(host::Machine& machine, size_t index, bool down);

  const game::Game& game_;
  std::function<std::optional<uint32_t>()> draw_;
  std::function<void(const std::string&)> broken_;
  uint64_t nextEventUnit_ = 0;
  std::optional<size_t> held_;  // the key held, by its place in the key list
};

}  // namespace fuzzing
