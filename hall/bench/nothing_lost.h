// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the load lost anything: every entry a 201 answered is in the store as answered
// (read back by its id), and every entry in the store was answered 201 once.
#pragma once

#include <string>
#include <vector>

#include "hall/bench/hall_load.h"

namespace bench {

struct Reckoning {
  size_t answered = 0;  // entries answered 201
  size_t stored = 0;    // entries on the board of all time
  std::vector<std::string> faults;
};

Reckoning reckon(const Address& hall, const std::vector<Submission>& submissions);

}  // namespace bench
