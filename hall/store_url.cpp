// SPDX-License-Identifier: GPL-3.0-or-later
// A --db URL to its store.
#include <stdexcept>
#include <string_view>

#include "hall/sqlite_store.h"
#include "hall/store.h"

namespace hall {

std::unique_ptr<Store> openStore(const std::string& url) {
  constexpr std::string_view sqlite = "sqlite:";
  if (url.starts_with(sqlite) && url.size() > sqlite.size())
    return openSqliteStore(std::filesystem::path(url.substr(sqlite.size())));
  throw std::invalid_argument("--db " + url + ": a store is named sqlite:PATH");
}

}  // namespace hall
