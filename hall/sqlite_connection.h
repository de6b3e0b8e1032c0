// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite database and its statements, each prepared once with its parameters bound:
// nothing from a request is ever part of an SQL text. Every failure is StoreUnavailable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hall {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters from 1, as SQLite counts them; each returns the statement for the next.
  SqliteStatement& bind(int index, int64_t value);
  SqliteStatement& bind(int index, std::string_view text);
  SqliteStatement& bindBlob(int index, std::string_view bytes);
  // The next row: false once there is none (the statement is then reset for another run).
  bool step();
  // A statement with no rows to read.
  void run() {
    while (step()) {
    }
  }
  int64_t integer(int column) const;
  std::string text(int column) const;  // a blob's bytes too
  void reset();

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteConnection {
 public:
  // Opens (and makes) the database file, in WAL mode, waiting up to `busyMilliseconds` for
  // another writer's lock.
  SqliteConnection(const std::string& path, int busyMilliseconds);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* handle() const { return db_; }
  // A statement of fixed text (a pragma, the schema) run once.
  void run(std::string_view sql);

 private:
  sqlite3* db_ = nullptr;
};

// A transaction taken at once for writing, rolled back unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& db) : db_(db) { db_.run("BEGIN IMMEDIATE"); }
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteConnection& db_;
  bool done_ = false;
};

}  // namespace hall
