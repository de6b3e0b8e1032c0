// SPDX-License-Identifier: GPL-3.0-or-later
// The board of a large store: the table filled with SQL to the entries asked, then the
// time of the board's reads at the top and deep in it, of an entry's rank and of a
// submission, the plans of their queries, and what an export of it all costs.
#pragma once

#include <string>

namespace bench {

// Prints the figures; the status to end with.
int timeLargeBoard(const std::string& store, int64_t entries);

}  // namespace bench
