// SPDX-License-Identifier: GPL-3.0-or-later
// Entries as the API writes them: {"entries": [...]} for a submission's answer and the
// board, one entry with its rounds on its own.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "hall/store.h"

namespace hall {

nlohmann::json entryJson(const StoredEntry& entry, bool withRounds);
nlohmann::json entriesJson(const std::vector<StoredEntry>& entries);
// The text of a JSON answer (any byte a name could hold that is not UTF-8 replaced).
std::string jsonText(const nlohmann::json& json);

}  // namespace hall
