// SPDX-License-Identifier: GPL-3.0-or-later
// The pace a replay is watched at, the viewer's to choose while it runs, in the window and
// the page alike: paused or running, at 1x, 2x or 4x, and the way out. Only the pacing
// changes: the game takes the same steps, checks the same hashes and ends the same way at
// any speed and after any pause.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace host {

enum class ReplayControl : uint8_t { pause, speed1, speed2, speed4, end };

// The keys that steer a replay, by USB usage: the game's keyboard reaches it no more, so none
// of them is taken from the game.
struct ReplayKey {
  uint8_t usage;
  ReplayControl control;
};
inline constexpr auto replayKeys = std::to_array<ReplayKey>({
    {0x2C, ReplayControl::pause},   // Space
    {0x13, ReplayControl::pause},   // P
    {0x1E, ReplayControl::speed1},  // 1
    {0x59, ReplayControl::speed1},  // keypad 1
    {0x1F, ReplayControl::speed2},  // 2
    {0x5A, ReplayControl::speed2},  // keypad 2
    {0x21, ReplayControl::speed4},  // 4
    {0x5C, ReplayControl::speed4},  // keypad 4
    {0x29, ReplayControl::end},     // Esc
});
std::optional<ReplayControl> replayControlFor(uint8_t usage);

class ReplayPace {
 public:
  // `speed`: the one it starts at (the window's --speed, 1 to 8).
  explicit ReplayPace(int speed = 1) : speed_(speed) {}

  // What the viewer asked; the notice that says the pace it leaves (empty for the end).
  std::string apply(ReplayControl control);

  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  bool endAsked() const { return endAsked_; }
  // Whether the speed changed since last asked: the pacer and the sound take the new one.
  bool takeSpeedChange() { return std::exchange(speedChanged_, false); }

 private:
  void choose(int speed);

  int speed_;
  bool paused_ = false;
  bool endAsked_ = false;
  bool speedChanged_ = false;
};

// The line over the picture for a pace: paused, or the speed it runs at.
std::string replayPaceNotice(bool paused, int speed);

}  // namespace host
