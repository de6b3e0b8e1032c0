// SPDX-License-Identifier: GPL-3.0-or-later
// Where the hall keeps what it has taken: each recording, named by its SHA-256, with the
// entries its replay gave. One interface for every kind of store, so that the same tests
// hold each of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hall/judged_entry.h"

namespace hall {

// The store cannot answer now (locked too long, a disk that fails, a server gone): the
// request may be made again later.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StoredEntry {
  int64_t id = 0;
  int64_t rank = 0;     // on the board of all time (on a period's board: on that board)
  int64_t takenAt = 0;  // seconds since 1970, when the hall took its recording
  bool hidden = false;  // off the board by an operator's hand, never deleted
  JudgedEntry judged;   // its rounds only where one entry is asked for
};

// What the board shows: entries taken since a time and not hidden, best first, an equal score after
// the one taken earlier (the record table's own rule).
struct BoardQuery {
  int64_t since = 0;  // seconds since 1970
  int limit = 20;
  int64_t offset = 0;
};

// A recording as it is kept, with the entries its replay gave.
struct StoredRecording {
  int64_t id = 0;
  std::string sha256;
  std::string body;
  int64_t takenAt = 0;
  std::vector<StoredEntry> entries;  // with their rounds
};

struct Taken {
  // Every championship the recording holds, in the order they were played: those an
  // earlier recording of the same session brought as that one stored them.
  std::vector<StoredEntry> entries;
  // Those of `entries` this recording brought to the store, as an export lists it.
  std::vector<StoredEntry> brought;
  bool isNew = false;  // false: the recording, or each of its championships, taken before
};

class Store {
 public:
  virtual ~Store() = default;

  // The entries of the recording with this SHA-256, if it has been taken.
  virtual std::optional<std::vector<StoredEntry>> entriesOf(const std::string& sha256) = 0;
  // The recording and its entries stored in one transaction, or nothing at all; where the
  // same recording was taken meanwhile, its entries as they were. A championship held
  // already (JudgedEntry::championship) keeps its entry; a recording that brings none
  // is not stored.
  virtual Taken take(const std::string& sha256, const std::string& recording,
                     const std::vector<JudgedEntry>& entries, int64_t takenAt) = 0;
  virtual std::vector<StoredEntry> board(const BoardQuery& query) = 0;
  // One entry with its rounds.
  virtual std::optional<StoredEntry> entry(int64_t id) = 0;
  // The recording an entry came from, as it was sent.
  virtual std::optional<std::string> recordingOf(int64_t id) = 0;
  // The entry hidden from the board (or shown again); false where there is no such entry.
  virtual bool setHidden(int64_t id, bool hidden) = 0;
  // Up to `limit` recordings taken after the one numbered `afterId` (0: from the first),
  // each with the entries it brought, hidden ones too: what an export writes. Their ranks are left
  // 0: counted for each entry of a large store they would take hours, where everyEntryBestFirst
  // gives them all at once.
  virtual std::vector<StoredRecording> recordingsAfter(int64_t afterId, int limit) = 0;
  // Every entry's id and whether it is hidden, in the board's order (hidden ones in the
  // place they would have).
  virtual std::vector<std::pair<int64_t, bool>> everyEntryBestFirst() = 0;
  // Whether the store answers at all.
  virtual bool reachable() = 0;
};

// The store a --db URL names: "sqlite:PATH" or "postgresql://..." (where this hall is built
// with PostgreSQL). Throws std::invalid_argument for a URL of no known kind,
// StoreUnavailable where it cannot be opened.
std::unique_ptr<Store> openStore(const std::string& url);

// The kinds of store this build opens, for --help and --version: "sqlite" or
// "sqlite, postgresql".
std::string storeKinds();

// `url` as it may be shown or logged: a password in it (postgresql://user:PASSWORD@host,
// password=PASSWORD) written as ***.
std::string maskedStoreUrl(const std::string& url);

}  // namespace hall
