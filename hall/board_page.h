// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a page for people: plain HTML made on the server, readable without a script
// and on a phone, every name escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hall/store.h"

namespace hall {

// `text` with & < > " ' written as HTML's character references.
std::string htmlEscaped(std::string_view text);

// The page of the board for `period` (one of boardPeriods) showing `entries`. With the game's
// page served at `watchPage` ("/play/"), each entry has a link that replays it there in real
// time (`watchPage`?watch=ID); none without.
std::string boardPage(const std::vector<StoredEntry>& entries, const std::string& period,
                      const std::string& watchPage = "");

// The page of one entry, with its rounds; a hidden one says so. A link watches it as the
// board's do.
std::string entryPage(const StoredEntry& entry, const std::string& watchPage = "");

}  // namespace hall
