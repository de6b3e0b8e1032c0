// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's tables in PostgreSQL, made and brought up to date through the version kept in
// the table schema_version, as in SQLite: each step once, in a transaction of its own, one
// hall at a time.
#pragma once

#include <pqxx/connection>

namespace hall {

// The schema version this program reads and writes.
inline constexpr int postgresSchemaVersion = 3;

// Brings the database up to postgresSchemaVersion. Throws StoreUnavailable for a database
// made by a newer hall; pqxx's own errors where the database fails.
void migratePostgresSchema(pqxx::connection& db);

}  // namespace hall
