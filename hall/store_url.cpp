// SPDX-License-Identifier: GPL-3.0-or-later
// A --db URL to its store.
#include <regex>
#include <stdexcept>
#include <string_view>

#include "hall/sqlite_store.h"
#include "hall/store.h"
#ifdef CAZA_HALL_POSTGRESQL
#include "hall/postgres_store.h"
#endif

namespace hall {

std::unique_ptr<Store> openStore(const std::string& url) {
  constexpr std::string_view sqlite = "sqlite:";
  if (url.starts_with(sqlite) && url.size() > sqlite.size())
    return openSqliteStore(std::filesystem::path(url.substr(sqlite.size())));
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
#ifdef CAZA_HALL_POSTGRESQL
    return openPostgresStore(url);
#else
    throw std::invalid_argument(
        "--db " + maskedStoreUrl(url) +
        ": this caza-hall is built without PostgreSQL (stores: " + storeKinds() + ")");
#endif
  }
  throw std::invalid_argument("--db " + maskedStoreUrl(url) +
                              ": a store is named sqlite:PATH or postgresql://...");
}

std::string storeKinds() {
#ifdef CAZA_HALL_POSTGRESQL
  return "sqlite, postgresql";
#else
  return "sqlite";
#endif
}

std::string maskedStoreUrl(const std::string& url) {
  // The password of scheme://user:PASSWORD@host (up to the last @: a password may hold
  // one), and of a password=PASSWORD parameter.
  static const std::regex userPassword(R"(^([a-z]+://[^:/@?#]*:).*@)");
  static const std::regex passwordParameter(R"(([?&]password=)[^&#]*)", std::regex::icase);
  const std::string once = std::regex_replace(url, userPassword, "$1***@");
  return std::regex_replace(once, passwordParameter, "$1***");
}

}  // namespace hall
