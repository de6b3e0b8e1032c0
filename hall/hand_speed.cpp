// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/hand_speed.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <string>

namespace hall {
namespace {

// The virtual clock's units in a second: 1,193,182 / 2048.
constexpr uint64_t unitsTimesSecond = 1193182;
constexpr uint64_t unitsDivisor = 2048;

// Whether `gap` units are less than handGapMilliseconds, in whole numbers.
bool fasterThanAHand(uint64_t gap) {
  return gap * unitsDivisor * 1000 < uint64_t{handGapMilliseconds} * unitsTimesSecond;
}

}  // namespace

int fastPresses(std::string_view recording) {
  uint64_t now = 0;
  std::map<std::string, uint64_t, std::less<>> lastPress;
  int fast = 0;
  while (!recording.empty()) {
    const size_t end = recording.find('\n');
    const std::string_view line = recording.substr(0, end);
    recording.remove_prefix(end == std::string_view::npos ? recording.size() : end + 1);
    if (line.starts_with("at ")) {
      uint64_t unit = 0;
      if (std::from_chars(line.data() + 3, line.data() + line.size(), unit).ec == std::errc())
        now = unit;
    } else if (line.starts_with("down ")) {
      const std::string_view key = line.substr(5);
      const auto last = lastPress.find(key);
      if (last != lastPress.end()) {
        if (fasterThanAHand(now - last->second)) ++fast;
        last->second = now;
      } else {
        lastPress.emplace(std::string(key), now);
      }
    }
  }
  return fast;
}

}  // namespace hall
