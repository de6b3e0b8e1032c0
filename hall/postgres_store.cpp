// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/postgres_store.h"

#include <algorithm>
#include <mutex>
#include <pqxx/pqxx>
#include <type_traits>

#include "hall/postgres_schema.h"
#include "hall/store_queries.h"

namespace hall {
namespace {

// Every statement, prepared on each connection as it is made; their values are always
// bound, never part of the text.
void prepareStatements(pqxx::connection& db) {
  db.prepare("find_recording", "SELECT id FROM recordings WHERE sha256 = $1");
  db.prepare("entries_of", entrySelect(std::string(heldEntries) + "WHERE h.recording_id = $1" +
                                       std::string(playedOrder)));
  // The entries stored with this recording: an entry keeps the recording_id it was inserted with,
  // so a later recording of the same championship is only linked to it.
  db.prepare("brought_by", entrySelect("WHERE e.recording_id = $1 ORDER BY e.id"));
  db.prepare("unranked_entries_of", unrankedEntrySelect("WHERE e.recording_id = $1 ORDER BY e.id"));
  db.prepare("every_entry_best_first", std::string(everyEntryBestFirstQuery));
  // Another hall on the same database may take the same recording at once: the second
  // waits for the first's transaction and then finds its entries.
  db.prepare("insert_recording",
             "INSERT INTO recordings (sha256, body, taken_at) VALUES ($1, $2, $3) "
             "ON CONFLICT (sha256) DO NOTHING RETURNING id");
  db.prepare("find_championship", "SELECT id FROM entries WHERE championship = $1");
  // So too a championship, which another recording of its session may bring at once.
  db.prepare("insert_entry",
             "INSERT INTO entries (recording_id, score, name, rounds_passed, ended_at, "
             "taken_at, fast_presses, championship) VALUES ($1, $2, $3, $4, $5, $6, $7, "
             "NULLIF($8, '')) ON CONFLICT (championship) DO NOTHING RETURNING id");
  db.prepare("link_entry",
             "INSERT INTO recording_entries (recording_id, entry_id) VALUES ($1, $2)");
  db.prepare("forget_links", "DELETE FROM recording_entries WHERE recording_id = $1");
  db.prepare("forget_recording", "DELETE FROM recordings WHERE id = $1");
  db.prepare("insert_round", "INSERT INTO rounds (entry_id, " + std::string(roundColumns) +
                                 ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)");
  // The 0 stands in the rank's column, the ninth that entryFrom reads; board() then sets the rank
  // from the row's place.
  db.prepare("board", "SELECT " + std::string(entryColumns) +
                          ", 0 FROM entries e WHERE e.hidden = 0 AND e.taken_at >= $1 "
                          "ORDER BY e.score DESC, e.id LIMIT $2 OFFSET $3");
  db.prepare("entry", entrySelect("WHERE e.id = $1"));
  db.prepare("rounds", "SELECT " + std::string(roundColumns) +
                           " FROM rounds WHERE entry_id = $1 ORDER BY round");
  db.prepare("recording_of",
             "SELECT r.body FROM recordings r JOIN entries e ON e.recording_id = r.id "
             "WHERE e.id = $1");
  db.prepare("set_hidden", "UPDATE entries SET hidden = $1 WHERE id = $2");
  db.prepare("recordings_after",
             "SELECT id, sha256, body, taken_at FROM recordings WHERE id > $1 ORDER BY id "
             "LIMIT $2");
  // Reading a table shows that the database answers queries, not just that the connection is open.
  db.prepare("ping", "SELECT COUNT(*) FROM schema_version");
}

// Columns are read by position: the eight of the entry, then its rank, so every statement read
// through here must select them in this order. The rounds are not among them; callers that need
// them ask roundsOf.
StoredEntry entryFrom(const pqxx::row& row) {
  StoredEntry e;
  e.id = row[0].as<int64_t>();
  e.judged.score = row[1].as<int>();
  e.judged.name = row[2].as<std::string>();
  e.judged.roundsPassed = row[3].as<int>();
  e.judged.endedAt = row[4].as<uint64_t>();
  e.takenAt = row[5].as<int64_t>();
  e.hidden = row[6].as<int>() != 0;
  e.judged.fastPresses = row[7].as<int>();
  e.rank = row[8].as<int64_t>();
  return e;
}

// By position as well, in the order of roundColumns, which insert_round's values follow too.
std::vector<RoundFigures> roundsOf(pqxx::work& work, int64_t entryId) {
  std::vector<RoundFigures> figures;
  for (const pqxx::row& row : work.exec_prepared("rounds", entryId)) {
    RoundFigures r;
    r.round = row[0].as<int>();
    r.shots = row[1].as<int>();
    r.targets = row[2].as<int>();
    r.hits = row[3].as<int>();
    r.overallPercent = row[4].as<int>();
    r.platesPercent = row[5].as<int>();
    r.rabbitsPercent = row[6].as<int>();
    r.ducksPercent = row[7].as<int>();
    r.passed = row[8].as<bool>();
    figures.push_back(r);
  }
  return figures;
}

// `statement` names a prepared statement that takes a recording's id and selects the columns
// entryFrom reads. Where no entry matches, the result is empty.
std::vector<StoredEntry> entriesOfRecording(pqxx::work& work, int64_t recordingId,
                                            const char* statement = "entries_of") {
  std::vector<StoredEntry> entries;
  for (const pqxx::row& row : work.exec_prepared(statement, recordingId))
    entries.push_back(entryFrom(row));
  return entries;
}

// nullopt means the recording is not held, which is not the same as held with an empty list.
std::optional<std::vector<StoredEntry>> entriesOfSha(pqxx::work& work, const std::string& sha) {
  const pqxx::result found = work.exec_prepared("find_recording", sha);
  if (found.empty()) return std::nullopt;
  return entriesOfRecording(work, found[0][0].as<int64_t>());
}

// An entry without a championship is stored with NULL there and matches no other, so an empty one
// is never looked up.
std::optional<int64_t> entryOfChampionship(pqxx::work& work, const std::string& championship) {
  if (championship.empty()) return std::nullopt;
  const pqxx::result found = work.exec_prepared("find_championship", championship);
  if (found.empty()) return std::nullopt;
  return found[0][0].as<int64_t>();
}

// The entry of a championship with its rounds; where another hall stored the same
// championship meanwhile, the one it stored.
int64_t insertEntry(pqxx::work& work, int64_t recordingId, const JudgedEntry& e, int64_t takenAt) {
  const pqxx::result inserted =
      work.exec_prepared("insert_entry", recordingId, e.score, e.name, e.roundsPassed, e.endedAt,
                         takenAt, e.fastPresses, e.championship);
  // No row came back, so the championship is held already. It cannot be empty here, as NULL never
  // conflicts, and the insert waited for the other transaction to commit, so this lookup sees its
  // entry.
  if (inserted.empty()) return *entryOfChampionship(work, e.championship);
  const int64_t entryId = inserted[0][0].as<int64_t>();
  // Only the one that inserted the entry adds its rounds; above, they came with the entry found.
  for (const RoundFigures& r : e.rounds) {
    work.exec_prepared0("insert_round", entryId, r.round, r.shots, r.targets, r.hits,
                        r.overallPercent, r.platesPercent, r.rabbitsPercent, r.ducksPercent,
                        r.passed);
  }
  return entryId;
}

// A recording each of whose championships is held already: the entries that hold them.
Taken entriesHeld(pqxx::work& work, const std::vector<std::optional<int64_t>>& held) {
  // Every id must have a value: callers come here once each championship has been found or
  // inserted. `brought` stays empty, since this recording added nothing.
  Taken taken;
  for (const auto& id : held) taken.entries.push_back(entryFrom(work.exec_prepared1("entry", *id)));
  return taken;
}

// The recording was taken before: its entries as they were.
Taken takenBefore(pqxx::work& work, const std::string& sha, std::vector<StoredEntry> entries) {
  // The recording must be in the table, as exec_prepared1 expects exactly one row. `brought` is
  // read again from the entries that name it as their own.
  Taken taken;
  taken.entries = std::move(entries);
  const int64_t recordingId = work.exec_prepared1("find_recording", sha)[0].as<int64_t>();
  taken.brought = entriesOfRecording(work, recordingId, "brought_by");
  return taken;
}

// One connection serves all the threads in turn: each method hands its queries to withWork, which
// locks, connects where needed, and commits. Methods see a database failure as StoreUnavailable,
// which reachable() alone turns into an answer.
class PostgresStore : public Store {
 public:
  // A transaction with nothing in it makes the connection and brings the schema up to date now, so
  // that a database out of reach fails the opening rather than the first request.
  explicit PostgresStore(std::string url) : url_(std::move(url)) {
    withWork([](pqxx::work&) { return 0; });
  }

  std::optional<std::vector<StoredEntry>> entriesOf(const std::string& sha256) override {
    return withWork([&](pqxx::work& work) { return entriesOfSha(work, sha256); });
  }

  // All in one transaction, so a recording is never stored with part of its entries. Say it holds
  // championship A, kept already as entry 7, and B, which is new and becomes entry 12: the
  // recording is linked to both, `brought` has 12 alone, and 7 keeps the recording it came with.
  Taken take(const std::string& sha256, const std::string& recording,
             const std::vector<JudgedEntry>& entries, int64_t takenAt) override {
    return withWork([&](pqxx::work& work) {
      Taken taken;
      std::vector<std::optional<int64_t>> held;
      for (const JudgedEntry& e : entries)
        held.push_back(entryOfChampionship(work, e.championship));
      // With nothing new to store, no row is written: the answer is the recording's own entries if
      // it is held, otherwise those holding its championships. A recording without entries ends
      // here too, and is not stored.
      if (std::all_of(held.begin(), held.end(), [](const auto& id) { return id.has_value(); })) {
        if (auto before = entriesOfSha(work, sha256)) return takenBefore(work, sha256, *before);
        return entriesHeld(work, held);
      }
      const pqxx::result inserted =
          work.exec_prepared("insert_recording", sha256, pqxx::binarystring(recording), takenAt);
      // The same recording is held already. This is how one sent again is found when an entry of
      // it has no championship, since such an entry never counts as held above.
      if (inserted.empty()) return takenBefore(work, sha256, *entriesOfSha(work, sha256));
      const int64_t recordingId = inserted[0][0].as<int64_t>();
      for (size_t i = 0; i < entries.size(); ++i) {
        const JudgedEntry& e = entries[i];
        // `held` goes by the same index as `entries`; after this every one has an id, which
        // entriesHeld below relies on.
        if (!held[i]) held[i] = insertEntry(work, recordingId, e, takenAt);
        work.exec_prepared0("link_entry", recordingId, *held[i]);
      }
      taken.brought = entriesOfRecording(work, recordingId, "brought_by");
      if (taken.brought.empty()) {
        // Another hall brought each of its championships meanwhile: the recording is not
        // kept, as it would not have been had that one come first.
        work.exec_prepared0("forget_links", recordingId);
        work.exec_prepared0("forget_recording", recordingId);
        return entriesHeld(work, held);
      }
      // Read back only once every link is made, so that the entries held before are there beside
      // the new ones.
      taken.entries = entriesOfRecording(work, recordingId);
      taken.isNew = true;
      return taken;
    });
  }

  // With an offset of 20 the first row has rank 21. Where `since` leaves out older entries, the
  // rank is the place among those left.
  std::vector<StoredEntry> board(const BoardQuery& query) override {
    return withWork([&](pqxx::work& work) {
      std::vector<StoredEntry> board;
      for (const pqxx::row& row :
           work.exec_prepared("board", query.since, query.limit, query.offset)) {
        board.push_back(entryFrom(row));
        // Ordered as the ranks go: the rank on this board is the place in it.
        board.back().rank = query.offset + static_cast<int64_t>(board.size());
      }
      return board;
    });
  }

  std::optional<StoredEntry> entry(int64_t id) override {
    // The return type is spelled out because the two returns differ, nullopt and an entry, and a
    // lambda cannot deduce one from both.
    return withWork([&](pqxx::work& work) -> std::optional<StoredEntry> {
      const pqxx::result found = work.exec_prepared("entry", id);
      if (found.empty()) return std::nullopt;
      StoredEntry e = entryFrom(found[0]);
      e.judged.rounds = roundsOf(work, id);
      return e;
    });
  }

  std::optional<std::string> recordingOf(int64_t id) override {
    return withWork([&](pqxx::work& work) -> std::optional<std::string> {
      const pqxx::result found = work.exec_prepared("recording_of", id);
      if (found.empty()) return std::nullopt;
      return pqxx::binarystring(found[0][0]).str();
    });
  }

  bool setHidden(int64_t id, bool hidden) override {
    return withWork([&](pqxx::work& work) {
      // The column is an integer, so the bool goes as 0 or 1. PostgreSQL counts a matched row even
      // where its value stays the same: hiding an entry twice succeeds, and false means there is
      // no such id.
      return work.exec_prepared("set_hidden", int{hidden}, id).affected_rows() > 0;
    });
  }

  // One page, in order of id: the caller passes the last id it got to have the next, and an empty
  // page ends the walk. Ids start at 1, so 0 gives the first page.
  std::vector<StoredRecording> recordingsAfter(int64_t afterId, int limit) override {
    return withWork([&](pqxx::work& work) {
      std::vector<StoredRecording> recordings;
      for (const pqxx::row& row : work.exec_prepared("recordings_after", afterId, limit)) {
        StoredRecording r{row[0].as<int64_t>(),
                          row[1].as<std::string>(),
                          pqxx::binarystring(row[2]).str(),
                          row[3].as<int64_t>(),
                          {}};
        r.entries = entriesOfRecording(work, r.id, "unranked_entries_of");
        // One query of rounds for each entry, in the page's own transaction.
        for (StoredEntry& e : r.entries) e.judged.rounds = roundsOf(work, e.id);
        recordings.push_back(std::move(r));
      }
      return recordings;
    });
  }

  std::vector<std::pair<int64_t, bool>> everyEntryBestFirst() override {
    return withWork([&](pqxx::work& work) {
      std::vector<std::pair<int64_t, bool>> entries;
      for (const pqxx::row& row : work.exec_prepared("every_entry_best_first"))
        entries.emplace_back(row[0].as<int64_t>(), row[1].as<int>() != 0);
      return entries;
    });
  }

  // The ping goes through withWork like any request, so after a failure it also tries to connect
  // again, and it waits while another request holds the connection.
  bool reachable() override {
    try {
      withWork([](pqxx::work& work) { return work.exec_prepared("ping").size(); });
      return true;
    } catch (const StoreUnavailable&) {
      return false;
    }
  }

 private:
  // Runs `body` in one transaction on the connection, made (and the schema brought up to
  // date) first where there is none. Any failure of the database drops the connection, so
  // the next request makes a new one: the hall comes back by itself when the database does.
  template <class Body>
  std::invoke_result_t<Body, pqxx::work&> withWork(Body body) {
    // Held until the transaction ends, as a pqxx connection must not be used by two threads at
    // once. `body` must not call withWork or a public method of the store: this mutex cannot be
    // locked twice by one thread.
    std::lock_guard lock(mutex_);
    try {
      if (!db_ || !db_->is_open()) {
        db_.reset();
        auto db = std::make_unique<pqxx::connection>(url_);
        migratePostgresSchema(*db);
        prepareStatements(*db);
        // Kept only once the schema and the statements are ready: where either fails, db_ stays
        // empty and the next call starts afresh. A newer schema's StoreUnavailable is no pqxx
        // failure and passes through as it is.
        db_ = std::move(db);
      }
      pqxx::work work(*db_);
      auto result = body(work);
      // The result is returned only after the commit succeeds. If `body` throws, `work` is
      // destroyed uncommitted and its changes are rolled back.
      work.commit();
      return result;
    } catch (const pqxx::failure& e) {
      // The transaction is gone by now, its scope having ended with the throw, so the connection
      // it used can be dropped.
      db_.reset();
      // libpq's messages name the host and the user, never the password; they are made
      // one line, as the log's lines are.
      std::string message = std::string("PostgreSQL: ") + e.what();
      std::replace_if(
          message.begin(), message.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
      while (message.ends_with(' ')) message.pop_back();
      throw StoreUnavailable(message);
    }
  }

  std::mutex mutex_;
  const std::string url_;
  // Empty before the first connection and after a failure; used only under mutex_.
  std::unique_ptr<pqxx::connection> db_;
};

}  // namespace

// Connects before it returns, and throws StoreUnavailable where the database cannot be reached or
// its schema is newer than this hall's.
std::unique_ptr<Store> openPostgresStore(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

}  // namespace hall
