// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/sqlite_schema.h"

#include <string>
#include <string_view>

#include "hall/schema_steps.h"

namespace hall {
namespace {

// INTEGER PRIMARY KEY is SQLite's own row number, which every integer column may hold.
constexpr SqlTypes sqliteTypes{"INTEGER PRIMARY KEY", "INTEGER", "BLOB", "INTEGER"};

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
    if (version > sqliteSchemaVersion) throw newerSchema(version);
    if (version == sqliteSchemaVersion) return;
    runStatements(db, schemaStep(version, sqliteTypes));
    SqliteStatement(db.handle(), "UPDATE schema_version SET version = ?")
        .bind(1, int64_t{version + 1})
        .run();
    step.commit();
  }
}

}  // namespace hall
