// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the stores' queries that SQLite and PostgreSQL read alike (their parameters
// are written differently, so whole statements are each store's own).
#pragma once

#include <string>
#include <string_view>

namespace hall {

// The columns every query of entries reads, in this order.
inline constexpr std::string_view entryColumns =
    "e.id, e.score, e.name, e.rounds_passed, e.ended_at, e.taken_at, e.hidden, e.fast_presses";

// Ahead of an entry: every higher score shown, and an equal one taken before it. A hidden
// entry has the rank it would have, were it shown. Counted apart, each is a range of the
// index of the entries shown (together, an OR, they read the whole table).
inline constexpr std::string_view rankOf =
    "1 + (SELECT COUNT(*) FROM entries o WHERE o.hidden = 0 AND o.score > e.score) + "
    "(SELECT COUNT(*) FROM entries o WHERE o.hidden = 0 AND o.score = e.score AND o.id < e.id)";

// The entries a recording holds (its own and those of its championships an earlier
// recording brought), in the order they were played, for a WHERE on h.recording_id.
inline constexpr std::string_view heldEntries = "JOIN recording_entries h ON h.entry_id = e.id ";
inline constexpr std::string_view playedOrder = " ORDER BY e.ended_at, e.id";

// The entries with their ranks, `rest` (a WHERE clause, an order) after.
inline std::string entrySelect(std::string_view rest) {
  return "SELECT " + std::string(entryColumns) + ", " + std::string(rankOf) + " FROM entries e " +
         std::string(rest);
}

// The same without their ranks (each 0), for a store read whole.
inline std::string unrankedEntrySelect(std::string_view rest) {
  return "SELECT " + std::string(entryColumns) + ", 0 FROM entries e " + std::string(rest);
}

// Every entry in the board's order: an export's ranks.
inline constexpr std::string_view everyEntryBestFirstQuery =
    "SELECT e.id, e.hidden FROM entries e ORDER BY e.score DESC, e.id";

// The rounds of one entry, in the order RoundFigures lists them.
inline constexpr std::string_view roundColumns =
    "round, shots, targets, hits, overall_percent, plates_percent, rabbits_percent, "
    "ducks_percent, passed";

}  // namespace hall
