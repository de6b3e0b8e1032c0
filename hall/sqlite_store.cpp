// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/sqlite_store.h"

#include <algorithm>
#include <mutex>

#include "hall/sqlite_connection.h"
#include "hall/sqlite_schema.h"
#include "hall/store_queries.h"

namespace hall {
namespace {

constexpr int busyMilliseconds = 5000;

StoredEntry entryFrom(const SqliteStatement& row) {
  StoredEntry e;
  e.id = row.integer(0);
  e.judged.score = static_cast<int>(row.integer(1));
  e.judged.name = row.text(2);
  e.judged.roundsPassed = static_cast<int>(row.integer(3));
  e.judged.endedAt = static_cast<uint64_t>(row.integer(4));
  e.takenAt = row.integer(5);
  e.hidden = row.integer(6) != 0;
  e.judged.fastPresses = static_cast<int>(row.integer(7));
  e.rank = row.integer(8);
  return e;
}

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::filesystem::path& file) : db_(file.string(), busyMilliseconds) {
    migrateSqliteSchema(db_);
  }

  std::optional<std::vector<StoredEntry>> entriesOf(const std::string& sha256) override {
    std::lock_guard lock(mutex_);
    return entriesOfLocked(sha256);
  }

  Taken take(const std::string& sha256, const std::string& recording,
             const std::vector<JudgedEntry>& entries, int64_t takenAt) override {
    std::lock_guard lock(mutex_);
    Taken taken;
    SqliteTransaction transaction(db_);
    if (auto before = entriesOfLocked(sha256)) {
      taken.entries = std::move(*before);
      taken.brought = entriesOfRecording(recordingIdOf(sha256).value(), entrySelect);
      return taken;
    }
    std::vector<std::optional<int64_t>> held;
    for (const JudgedEntry& e : entries) held.push_back(entryOfChampionship(e.championship));
    if (std::all_of(held.begin(), held.end(), [](const auto& id) { return id.has_value(); })) {
      for (const auto& id : held) taken.entries.push_back(rankedEntry(*id));
      return taken;
    }
    SqliteStatement(db_.handle(),
                    "INSERT INTO recordings (sha256, body, taken_at) VALUES (?, ?, ?)")
        .bind(1, sha256)
        .bindBlob(2, recording)
        .bind(3, takenAt)
        .run();
    const int64_t recordingId = lastId();
    SqliteStatement entry(db_.handle(),
                          "INSERT INTO entries (recording_id, score, name, rounds_passed, "
                          "ended_at, taken_at, fast_presses, championship) VALUES (?, ?, ?, ?, "
                          "?, ?, ?, NULLIF(?, ''))");
    SqliteStatement round(db_.handle(), "INSERT INTO rounds (entry_id, " +
                                            std::string(roundColumns) +
                                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqliteStatement link(db_.handle(),
                         "INSERT INTO recording_entries (recording_id, entry_id) VALUES (?, ?)");
    for (size_t i = 0; i < entries.size(); ++i) {
      const JudgedEntry& e = entries[i];
      if (!held[i]) {
        entry.bind(1, recordingId)
            .bind(2, int64_t{e.score})
            .bind(3, e.name)
            .bind(4, int64_t{e.roundsPassed})
            .bind(5, static_cast<int64_t>(e.endedAt))
            .bind(6, takenAt)
            .bind(7, int64_t{e.fastPresses})
            .bind(8, e.championship)
            .run();
        held[i] = lastId();
        for (const RoundFigures& r : e.rounds) {
          round.bind(1, *held[i])
              .bind(2, int64_t{r.round})
              .bind(3, int64_t{r.shots})
              .bind(4, int64_t{r.targets})
              .bind(5, int64_t{r.hits})
              .bind(6, int64_t{r.overallPercent})
              .bind(7, int64_t{r.platesPercent})
              .bind(8, int64_t{r.rabbitsPercent})
              .bind(9, int64_t{r.ducksPercent})
              .bind(10, int64_t{r.passed})
              .run();
        }
      }
      link.bind(1, recordingId).bind(2, *held[i]).run();
    }
    taken.entries = *entriesOfLocked(sha256);
    taken.brought = entriesOfRecording(recordingId, entrySelect);
    transaction.commit();
    taken.isNew = true;
    return taken;
  }

  std::vector<StoredEntry> board(const BoardQuery& query) override {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.handle(), "SELECT " + std::string(entryColumns) +
                                             ", 0 FROM entries e WHERE e.hidden = 0 AND "
                                             "e.taken_at >= ? ORDER BY "
                                             "e.score DESC, e.id LIMIT ? OFFSET ?");
    select.bind(1, query.since).bind(2, int64_t{query.limit}).bind(3, query.offset);
    std::vector<StoredEntry> board;
    while (select.step()) {
      board.push_back(entryFrom(select));
      // Ordered as the ranks go: the rank on this board is the place in it.
      board.back().rank = query.offset + static_cast<int64_t>(board.size());
    }
    return board;
  }

  std::optional<StoredEntry> entry(int64_t id) override {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.handle(), entrySelect("WHERE e.id = ?"));
    select.bind(1, id);
    if (!select.step()) return std::nullopt;
    StoredEntry e = entryFrom(select);
    select.reset();
    e.judged.rounds = roundsOf(id);
    return e;
  }

  std::optional<std::string> recordingOf(int64_t id) override {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.handle(),
                           "SELECT r.body FROM recordings r JOIN entries e ON e.recording_id = "
                           "r.id WHERE e.id = ?");
    select.bind(1, id);
    if (!select.step()) return std::nullopt;
    std::string body = select.text(0);
    select.reset();
    return body;
  }

  bool setHidden(int64_t id, bool hidden) override {
    std::lock_guard lock(mutex_);
    SqliteTransaction transaction(db_);
    SqliteStatement find(db_.handle(), "SELECT COUNT(*) FROM entries WHERE id = ?");
    find.bind(1, id);
    const bool found = find.step() && find.integer(0) > 0;
    find.reset();
    if (!found) return false;
    SqliteStatement(db_.handle(), "UPDATE entries SET hidden = ? WHERE id = ?")
        .bind(1, int64_t{hidden})
        .bind(2, id)
        .run();
    transaction.commit();
    return true;
  }

  std::vector<StoredRecording> recordingsAfter(int64_t afterId, int limit) override {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.handle(),
                           "SELECT id, sha256, body, taken_at FROM recordings WHERE id > ? "
                           "ORDER BY id LIMIT ?");
    select.bind(1, afterId).bind(2, int64_t{limit});
    std::vector<StoredRecording> recordings;
    while (select.step()) {
      recordings.push_back(
          {select.integer(0), select.text(1), select.text(2), select.integer(3), {}});
    }
    for (StoredRecording& r : recordings) {
      r.entries = entriesOfRecording(r.id, unrankedEntrySelect);
      for (StoredEntry& e : r.entries) e.judged.rounds = roundsOf(e.id);
    }
    return recordings;
  }

  std::vector<std::pair<int64_t, bool>> everyEntryBestFirst() override {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.handle(), everyEntryBestFirstQuery);
    std::vector<std::pair<int64_t, bool>> entries;
    while (select.step()) entries.emplace_back(select.integer(0), select.integer(1) != 0);
    return entries;
  }

  bool reachable() override {
    std::lock_guard lock(mutex_);
    try {
      SqliteStatement(db_.handle(), "SELECT COUNT(*) FROM schema_version").run();
      return true;
    } catch (const StoreUnavailable&) {
      return false;
    }
  }

 private:
  std::optional<int64_t> recordingIdOf(const std::string& sha256) {
    SqliteStatement find(db_.handle(), "SELECT id FROM recordings WHERE sha256 = ?");
    find.bind(1, sha256);
    if (!find.step()) return std::nullopt;
    const int64_t recordingId = find.integer(0);
    find.reset();
    return recordingId;
  }

  std::optional<std::vector<StoredEntry>> entriesOfLocked(const std::string& sha256) {
    const std::optional<int64_t> recordingId = recordingIdOf(sha256);
    if (!recordingId) return std::nullopt;
    SqliteStatement select(db_.handle(),
                           entrySelect(std::string(heldEntries) + "WHERE h.recording_id = ?" +
                                       std::string(playedOrder)));
    select.bind(1, *recordingId);
    std::vector<StoredEntry> entries;
    while (select.step()) entries.push_back(entryFrom(select));
    return entries;
  }

  // The entries a recording brought, `select_` choosing whether with their ranks.
  std::vector<StoredEntry> entriesOfRecording(int64_t recordingId,
                                              std::string (*select_)(std::string_view)) {
    SqliteStatement select(db_.handle(), select_("WHERE e.recording_id = ? ORDER BY e.id"));
    select.bind(1, recordingId);
    std::vector<StoredEntry> entries;
    while (select.step()) entries.push_back(entryFrom(select));
    return entries;
  }

  std::optional<int64_t> entryOfChampionship(const std::string& championship) {
    if (championship.empty()) return std::nullopt;
    SqliteStatement find(db_.handle(), "SELECT id FROM entries WHERE championship = ?");
    find.bind(1, championship);
    if (!find.step()) return std::nullopt;
    const int64_t id = find.integer(0);
    find.reset();
    return id;
  }

  StoredEntry rankedEntry(int64_t id) {
    SqliteStatement select(db_.handle(), entrySelect("WHERE e.id = ?"));
    select.bind(1, id);
    select.step();
    StoredEntry e = entryFrom(select);
    select.reset();
    return e;
  }

  std::vector<RoundFigures> roundsOf(int64_t entryId) {
    SqliteStatement rounds(db_.handle(), "SELECT " + std::string(roundColumns) +
                                             " FROM rounds WHERE entry_id = ? ORDER BY round");
    rounds.bind(1, entryId);
    std::vector<RoundFigures> figures;
    while (rounds.step()) {
      RoundFigures r;
      r.round = static_cast<int>(rounds.integer(0));
      r.shots = static_cast<int>(rounds.integer(1));
      r.targets = static_cast<int>(rounds.integer(2));
      r.hits = static_cast<int>(rounds.integer(3));
      r.overallPercent = static_cast<int>(rounds.integer(4));
      r.platesPercent = static_cast<int>(rounds.integer(5));
      r.rabbitsPercent = static_cast<int>(rounds.integer(6));
      r.ducksPercent = static_cast<int>(rounds.integer(7));
      r.passed = rounds.integer(8) != 0;
      figures.push_back(r);
    }
    return figures;
  }

  int64_t lastId() {
    SqliteStatement select(db_.handle(), "SELECT last_insert_rowid()");
    select.step();
    const int64_t id = select.integer(0);
    select.reset();
    return id;
  }

  std::mutex mutex_;
  SqliteConnection db_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file) {
  return std::make_unique<SqliteStore>(file);
}

}  // namespace hall
