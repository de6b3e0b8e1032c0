// SPDX-License-Identifier: GPL-3.0-or-later
// SQL put to a store behind the hall's back, for the benchmark: filling it fast, and the
// plans of the hall's queries.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs `sql` on the store of `url` (a --db URL); each row it gives, its columns joined by
// spaces. Throws std::runtime_error where it fails.
std::vector<std::string> storeSql(const std::string& url, const std::string& sql);

}  // namespace bench
