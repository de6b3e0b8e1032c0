// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/sqlite_schema.h"

#include <array>
#include <string>
#include <string_view>

#include "hall/store.h"

namespace hall {
namespace {

// Step N brings the schema from version N - 1 to N; a step once shipped never changes.
constexpr std::array<std::string_view, sqliteSchemaVersion> steps{{
    R"(CREATE TABLE recordings (
         id INTEGER PRIMARY KEY,
         sha256 TEXT NOT NULL UNIQUE,
         body BLOB NOT NULL,
         taken_at INTEGER NOT NULL);
       CREATE TABLE entries (
         id INTEGER PRIMARY KEY,
         recording_id INTEGER NOT NULL REFERENCES recordings (id),
         score INTEGER NOT NULL,
         name TEXT NOT NULL,
         rounds_passed INTEGER NOT NULL,
         ended_at INTEGER NOT NULL,
         taken_at INTEGER NOT NULL);
       CREATE INDEX entries_by_score ON entries (score DESC, id);
       CREATE INDEX entries_by_time ON entries (taken_at);
       CREATE INDEX entries_of_recording ON entries (recording_id);
       CREATE TABLE rounds (
         entry_id INTEGER NOT NULL REFERENCES entries (id),
         round INTEGER NOT NULL,
         shots INTEGER NOT NULL,
         targets INTEGER NOT NULL,
         hits INTEGER NOT NULL,
         overall_percent INTEGER NOT NULL,
         plates_percent INTEGER NOT NULL,
         rabbits_percent INTEGER NOT NULL,
         ducks_percent INTEGER NOT NULL,
         passed INTEGER NOT NULL,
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

// A step's text holds several statements: each is prepared and run in turn.
void runStatements(SqliteConnection& db, std::string_view sql) {
  size_t from = 0;
  while (from < sql.size()) {
    const size_t end = sql.find(';', from);
    const std::string_view one = sql.substr(from, end == std::string_view::npos ? end : end - from);
    if (one.find_first_not_of(" \n\t") != std::string_view::npos) db.run(one);
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
}

int versionOf(SqliteConnection& db) {
  SqliteStatement select(db.handle(), "SELECT version FROM schema_version");
  return select.step() ? static_cast<int>(select.integer(0)) : 0;
}

}  // namespace

void migrateSqliteSchema(SqliteConnection& db) {
  {
    SqliteTransaction begin(db);
    db.run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    SqliteStatement count(db.handle(), "SELECT COUNT(*) FROM schema_version");
    if (count.step() && count.integer(0) == 0) {
      count.reset();
      db.run("INSERT INTO schema_version (version) VALUES (0)");
    }
    begin.commit();
  }
  for (;;) {
    SqliteTransaction step(db);
    const int version = versionOf(db);
    if (version > sqliteSchemaVersion) {
      throw StoreUnavailable("the database has schema version " + std::to_string(version) +
                             ", newer than this hall's " + std::to_string(sqliteSchemaVersion));
    }
    if (version == sqliteSchemaVersion) return;
    runStatements(db, steps[static_cast<size_t>(version)]);
    SqliteStatement(db.handle(), "UPDATE schema_version SET version = ?")
        .bind(1, int64_t{version + 1})
        .run();
    step.commit();
  }
}

}  // namespace hall
