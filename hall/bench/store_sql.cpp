// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/store_sql.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#ifdef CAZA_HALL_POSTGRESQL
#include <pqxx/pqxx>
#endif

namespace bench {
namespace {

// Runs SQL straight on a store and gives each row back as one line of text. storeSql chooses by
// the URL: what follows "sqlite:" is the path that sqliteRows opens, and another URL goes to
// libpqxx, or throws in a build without it. Each call has a connection of its own, closed on
// return or exception.
std::vector<std::string> sqliteRows(const std::string& file, const std::string& sql) {
  sqlite3* opened = nullptr;
  const int status = sqlite3_open(file.c_str(), &opened);
  // Owned before the status is looked at, because SQLite usually gives a handle even when opening
  // fails, and it must be closed.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(opened, sqlite3_close);
  if (status != SQLITE_OK) throw std::runtime_error("cannot open " + file);
  sqlite3_busy_timeout(db.get(), 60000);
  std::vector<std::string> rows;
  auto row = [](void* into, int columns, char** values, char**) {
    std::string line;
    for (int i = 0; i < columns; ++i)
      line += std::string(i ? " " : "") + (values[i] ? values[i] : "NULL");
    static_cast<std::vector<std::string>*>(into)->push_back(line);
    // Anything but 0 would make sqlite3_exec stop.
    return 0;
  };
  char* error = nullptr;
  if (sqlite3_exec(db.get(), sql.c_str(), row, &rows, &error) != SQLITE_OK) {
    const std::string why = error ? error : "failed";
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + why);
  }
  return rows;
}

}  // namespace

std::vector<std::string> storeSql(const std::string& url, const std::string& sql) {
  if (url.starts_with("sqlite:")) return sqliteRows(url.substr(7), sql);
#ifdef CAZA_HALL_POSTGRESQL
  pqxx::connection db(url);
  pqxx::work work(db);
  std::vector<std::string> rows;
  for (const pqxx::row& r : work.exec(sql)) {
    std::string line;
    for (const pqxx::field& f : r) line += std::string(line.empty() ? "" : " ") + f.c_str();
    rows.push_back(line);
  }
  // Without the commit the transaction is rolled back when it is destroyed, and what the SQL wrote
  // is lost.
  work.commit();
  return rows;
#else
  throw std::runtime_error("this build has no PostgreSQL");
#endif
}

}  // namespace bench
