// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's tables as one list of steps for every store: step N brings the schema from
// version N - 1 to N, kept in the table schema_version. SQLite and PostgreSQL spell a few
// column types differently; each store names its own words in a SqlTypes.
#pragma once

#include <string>
#include <string_view>

#include "hall/store.h"

namespace hall {

// The schema version this program reads and writes.
inline constexpr int schemaVersion = 4;

struct SqlTypes {
  std::string_view key;      // a table's own row number, given as the row is added
  std::string_view bigint;   // seconds since 1970, and the row numbers of other tables
  std::string_view bytes;    // a recording as it was sent
  std::string_view boolean;  // a round passed
};

// The statements, separated by semicolons, that bring the schema from version `from`
// (0 to schemaVersion - 1) to the next, in the store's words for the types.
std::string schemaStep(int from, const SqlTypes& types);

// What a store made by a newer hall says: this one must not write it.
StoreUnavailable newerSchema(int version);

}  // namespace hall
