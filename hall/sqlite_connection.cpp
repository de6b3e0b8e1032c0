// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/sqlite_connection.h"

#include <sqlite3.h>

#include <climits>

#include "hall/store.h"

namespace hall {
namespace {

[[noreturn]] void unavailable(sqlite3* db, const char* what) {
  throw StoreUnavailable(std::string("SQLite: ") + what + ": " +
                         (db ? sqlite3_errmsg(db) : "out of memory"));
}

int byteCount(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw StoreUnavailable("SQLite: too large");
  return static_cast<int>(bytes.size());
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), byteCount(sql), &statement_, nullptr) != SQLITE_OK)
    unavailable(db, "prepare");
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) unavailable(db_, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  if (sqlite3_bind_text(statement_, index, text.data(), byteCount(text), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    unavailable(db_, "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob(statement_, index, bytes.data(), byteCount(bytes), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    unavailable(db_, "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  sqlite3_reset(statement_);
  if (status != SQLITE_DONE) unavailable(db_, "step");
  return false;
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
               : std::string();
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqliteConnection::SqliteConnection(const std::string& path, int busyMilliseconds) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreUnavailable("SQLite: cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, busyMilliseconds);
  try {
    // The first statement is where a file that is no database says so.
    run("PRAGMA journal_mode = WAL");
    // Every entry answered with a 201 is on the disk before the answer goes.
    run("PRAGMA synchronous = FULL");
    run("PRAGMA foreign_keys = ON");
  } catch (const StoreUnavailable&) {
    // The destructor does not run for a constructor that throws.
    sqlite3_close(db_);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  sqlite3_close(db_);
}

void SqliteConnection::run(std::string_view sql) {
  SqliteStatement(db_, sql).run();
}

SqliteTransaction::~SqliteTransaction() {
  if (done_) return;
  try {
    db_.run("ROLLBACK");
  } catch (const StoreUnavailable&) {
    // A rollback that fails leaves SQLite to roll back as it closes or next opens.
  }
}

void SqliteTransaction::commit() {
  db_.run("COMMIT");
  done_ = true;
}

}  // namespace hall
