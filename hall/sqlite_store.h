// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's store in one SQLite file: WAL, a busy timeout, one connection that the
// requests take in turn.
#pragma once

#include <filesystem>
#include <memory>

#include "hall/store.h"

namespace hall {

std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file);

}  // namespace hall
