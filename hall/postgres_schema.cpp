// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/postgres_schema.h"

#include <array>
#include <pqxx/pqxx>
#include <string>
#include <string_view>

#include "hall/store.h"

namespace hall {
namespace {

// Step N brings the schema from version N - 1 to N; a step once shipped never changes.
constexpr std::array<std::string_view, postgresSchemaVersion> steps{{
    R"(CREATE TABLE recordings (
         id BIGSERIAL PRIMARY KEY,
         sha256 TEXT NOT NULL UNIQUE,
         body BYTEA NOT NULL,
         taken_at BIGINT NOT NULL);
       CREATE TABLE entries (
         id BIGSERIAL PRIMARY KEY,
         recording_id BIGINT NOT NULL REFERENCES recordings (id),
         score INTEGER NOT NULL,
         name TEXT NOT NULL,
         rounds_passed INTEGER NOT NULL,
         ended_at BIGINT NOT NULL,
         taken_at BIGINT NOT NULL);
       CREATE INDEX entries_by_score ON entries (score DESC, id);
       CREATE INDEX entries_by_time ON entries (taken_at);
       CREATE INDEX entries_of_recording ON entries (recording_id);
       CREATE TABLE rounds (
         entry_id BIGINT NOT NULL REFERENCES entries (id),
         round INTEGER NOT NULL,
         shots INTEGER NOT NULL,
         targets INTEGER NOT NULL,
         hits INTEGER NOT NULL,
         overall_percent INTEGER NOT NULL,
         plates_percent INTEGER NOT NULL,
         rabbits_percent INTEGER NOT NULL,
         ducks_percent INTEGER NOT NULL,
         passed BOOLEAN NOT NULL,
         PRIMARY KEY (entry_id, round));)",
    // An operator hides an entry rather than deleting it; presses faster than a hand are
    // counted as the recording is judged (0 for those taken before).
    R"(ALTER TABLE entries ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE entries ADD COLUMN fast_presses INTEGER NOT NULL DEFAULT 0;)",
    // The board and every rank go through the entries shown, best first: an index of those
    // alone, with the time each was taken, answers both from the index, never reading the
    // table row of an entry it passes over (a rank in a million entries read half of them).
    // It takes the place of the index of every entry by score, which nothing reads now.
    R"(DROP INDEX entries_by_score;
       CREATE INDEX entries_shown_by_score ON entries (score DESC, id, taken_at)
         WHERE hidden = 0;)",
}};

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
    if (version > postgresSchemaVersion) {
      throw StoreUnavailable("the database has schema version " + std::to_string(version) +
                             ", newer than this hall's " + std::to_string(postgresSchemaVersion));
    }
    if (version == postgresSchemaVersion) {
      step.commit();
      return;
    }
    step.exec(std::string(steps[static_cast<size_t>(version)]));
    step.exec_params("UPDATE schema_version SET version = $1", version + 1);
    step.commit();
  }
}

}  // namespace hall
