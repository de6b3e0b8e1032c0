// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/postgres_schema.h"

#include <pqxx/pqxx>
#include <string>
#include <string_view>

#include "hall/schema_steps.h"

namespace hall {
namespace {

constexpr SqlTypes postgresTypes{"BIGSERIAL PRIMARY KEY", "BIGINT", "BYTEA", "BOOLEAN"};

// Any number the halls sharing a database agree on: the lock that lets one of them
// migrate at a time.
constexpr int64_t migrationLock = 0x63617a61;  // "caza"

}  // namespace

void migratePostgresSchema(pqxx::connection& db) {
  for (;;) {
    pqxx::work step(db);
    step.exec_params("SELECT pg_advisory_xact_lock($1)", migrationLock);
    step.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const pqxx::result rows = step.exec("SELECT version FROM schema_version");
    if (rows.empty()) step.exec("INSERT INTO schema_version (version) VALUES (0)");
    const int version = rows.empty() ? 0 : rows[0][0].as<int>();
    if (version > postgresSchemaVersion) throw newerSchema(version);
    if (version == postgresSchemaVersion) {
      step.commit();
      return;
    }
    step.exec(schemaStep(version, postgresTypes));
    step.exec_params("UPDATE schema_version SET version = $1", version + 1);
    step.commit();
  }
}

}  // namespace hall
