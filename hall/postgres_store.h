// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's store in a PostgreSQL database, for a hall that one machine's file no longer
// serves: one connection that the requests take in turn, made anew whenever it breaks.
#pragma once

#include <memory>
#include <string>

#include "hall/store.h"

namespace hall {

// `url`: postgresql://... as libpq reads it. Throws StoreUnavailable (its message never
// holds the URL's password) where the database cannot be reached or migrated.
std::unique_ptr<Store> openPostgresStore(const std::string& url);

}  // namespace hall
