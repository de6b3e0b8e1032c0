// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's tables in SQLite, made and brought up to date through the version kept in
// the table schema_version: each step runs once, in a transaction of its own.
#pragma once

#include "hall/sqlite_connection.h"

namespace hall {

// The schema version this program reads and writes.
inline constexpr int sqliteSchemaVersion = 3;

// Brings the database up to sqliteSchemaVersion. Throws StoreUnavailable for a database
// made by a newer hall, which this one must not write.
void migrateSqliteSchema(SqliteConnection& db);

}  // namespace hall
