// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/random_keys.h"

#include <array>

#include "fuzz/game_invariants.h"
#include "host/script/script.h"

namespace fuzzing {
namespace {

// The keys the game listens to: the hunter's (q a o p space and the pause), the menu's
// digits, Esc, Enter, a few letters and Backspace for the name.
constexpr std::array<const char*, 20> keyNames{"q", "a", "o", "p",    "space", "h",     "1",
                                               "2", "3", "4", "5",    "esc",   "enter", "bs",
                                               "b", "z", "m", "left", "up",    "f1"};
// A key event comes after at most this many units: about two seconds.
constexpr uint32_t longestGapUnits = 2 * 18 * host::unitsPerTick;

uint16_t typedBy(const std::string& key) {
  if (key.size() == 1) return static_cast<uint16_t>(key[0]);
  if (key == "enter") return static_cast<uint16_t>(host::OsKey::Enter);
  if (key == "space") return ' ';
  if (key == "bs") return static_cast<uint16_t>(host::OsKey::Backspace);
  if (key == "esc") return static_cast<uint16_t>(host::OsKey::Escape);
  return 0;
}

}  // namespace

void RandomKeys::press(host::Machine& m, size_t index, bool down) {
  const std::string key = keyNames[index];
  m.keyboard.scanCodeEvent(host::scanCodeForKey(key), down, down ? typedBy(key) : 0);
}

// One key at a time is held, until the next event: the screens that wait for a single key
// (the key redefinition) get one. One choice in four presses nothing.
void RandomKeys::pressOrRelease(host::Machine& m, uint32_t choice) {
  releaseAll(m);
  if (choice % 4 == 0) return;
  held_ = (choice / 4) % keyNames.size();
  press(m, *held_, true);
}

void RandomKeys::releaseAll(host::Machine& m) {
  if (held_) press(m, *held_, false);
  held_.reset();
}

void RandomKeys::idle(host::Machine& m) {
  if (auto broken = brokenInvariant(game_)) broken_(*broken);
  while (m.unit() >= nextEventUnit_) {
    const auto choice = draw_();
    const auto gap = choice ? draw_() : std::nullopt;
    if (!gap) {
      m.requestQuit();
      return;
    }
    pressOrRelease(m, *choice);
    nextEventUnit_ = m.unit() + 1 + *gap % longestGapUnits;
  }
}

}  // namespace fuzzing
