// SPDX-License-Identifier: GPL-3.0-or-later
// The connections the hall can hold within the files its process may open: a connection
// accepted past that limit fails (EMFILE), and the library then retries its accept every
// millisecond, the connections left unanswered in the system's queue.
#pragma once

#include <cstddef>

namespace hall {

// `asked`, or fewer where the open-files limit leaves less than `spare` files beside them
// (at least one).
size_t connectionsWithinFileLimit(size_t asked, size_t spare);

}  // namespace hall
