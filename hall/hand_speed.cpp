// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/hand_speed.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <string>

#include "host/machine/machine.h"

namespace hall {
namespace {

// Whether `gap` units are less than handGapMilliseconds, in whole numbers: a unit is
// timerPeriodsPerUnit periods of the timer's clock.
bool fasterThanAHand(uint64_t gap) {
  // Both sides are multiplied out, so no division rounds the gap; one of exactly
  // handGapMilliseconds is not fast.
  return gap * host::timerPeriodsPerUnit * 1000 <
         uint64_t{handGapMilliseconds} * host::timerClockHz;
}

}  // namespace

int fastPresses(std::string_view recording) {
  uint64_t now = 0;
  std::map<std::string, uint64_t, std::less<>> lastPress;
  int fast = 0;
  while (!recording.empty()) {
    const size_t end = recording.find('\n');
    const std::string_view line = recording.substr(0, end);
    // A last line without a newline takes all that remains, or the loop would not end.
    recording.remove_prefix(end == std::string_view::npos ? recording.size() : end + 1);
    if (line.starts_with("at ")) {
      uint64_t unit = 0;
      // A number that cannot be read leaves the time as it was.
      if (std::from_chars(line.data() + 3, line.data() + line.size(), unit).ec == std::errc())
        now = unit;
    } else if (line.starts_with("down ")) {
      const std::string_view key = line.substr(5);
      const auto last = lastPress.find(key);
      if (last != lastPress.end()) {
        if (fasterThanAHand(now - last->second)) ++fast;
        // Moved on after slow and fast presses alike, so gaps run between neighbours: presses at
        // 0, 30 and 60 ms count as two fast ones.
        last->second = now;
      } else {
        lastPress.emplace(std::string(key), now);
      }
    }
  }
  return fast;
}

}  // namespace hall
