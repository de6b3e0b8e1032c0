// SPDX-License-Identifier: GPL-3.0-or-later
// The periods the board is shown for: the API's ?period= and the page's links read the same
// table.
#pragma once

#include <array>
#include <string_view>

namespace hall {

struct BoardPeriod {
  std::string_view name;  // as a request names it
  const char* title;      // as the page shows it
  int days;               // how far back it reaches; 0 for all time
};

// The first is the board's own when a request names none.
inline constexpr std::array<BoardPeriod, 3> boardPeriods{{
    {"all", "All time", 0},
    {"month", "The last 30 days", 30},
    {"week", "The last 7 days", 7},
}};

}  // namespace hall
