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

// The page of the board for `period` (one of boardPeriods) showing `entries`.
std::string boardPage(const std::vector<StoredEntry>& entries, const std::string& period);

// The page of one entry, with its rounds; a hidden one says so.
std::string entryPage(const StoredEntry& entry);

}  // namespace hall
