// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/load_fixture.h"

#include <httplib.h>
#include <sqlite3.h>

#include <stdexcept>
#include <thread>
#ifdef CAZA_HALL_POSTGRESQL
#include <pqxx/pqxx>
#endif

namespace testing_support {

namespace {

// Key presses that change nothing of the game, one set for each number: each key is
// pressed and let go within one unit, so no step of the game sees it down, and puts nothing
// in the system's buffer. One key a bit of the number, each pressed once (never faster than
// a hand): from scan code 70 (Scroll Lock) on.
std::string pressesFor(int number) {
  std::string presses;
  for (int bit = 0; number >> bit != 0; ++bit) {
    if ((number >> bit & 1) == 0) continue;
    const std::string code = std::to_string(70 + bit);
    presses += "down " + code + "\nup " + code + "\n";
  }
  return presses;
}

}  // namespace

std::vector<std::string> distinctCopies(const std::string& recording, int count) {
  // After the first line of the body (a comment in the header is refused).
  const size_t at = recording.find('\n', recording.find("\nat ") + 1);
  if (at == std::string::npos) throw std::invalid_argument("a recording has an 'at' line");
  if (count > 1 << 20) throw std::invalid_argument("at most 2^20 copies: 20 keys from 70 on");
  std::vector<std::string> copies;
  for (int i = 0; i < count; ++i) {
    std::string copy = recording;
    copy.insert(at + 1, "# copy " + std::to_string(i) + "\n" + pressesFor(i));
    copies.push_back(std::move(copy));
  }
  return copies;
}

std::vector<Sent> sendAtOnce(int port, const std::vector<std::string>& recordings, int clients,
                             std::atomic<int>& answered) {
  std::vector<Sent> sent(recordings.size());
  std::atomic<size_t> next = 0;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_read_timeout(60, 0);
      for (size_t at; (at = next++) < recordings.size();) {
        if (const auto r = client.Post("/api/v1/entries", recordings[at], "text/plain"))
          sent[at] = {r->status, r->body};
        ++answered;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return sent;
}

int64_t countIn(const std::string& url, const std::string& sql) {
  if (url.starts_with("sqlite:")) {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(url.substr(7).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW)
      count = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return count;
  }
#ifdef CAZA_HALL_POSTGRESQL
  pqxx::connection db(url);
  pqxx::work work(db);
  return work.exec1(sql)[0].as<int64_t>();
#else
  return -1;
#endif
}

std::string halfEntries(const std::string& url) {
  const std::vector<std::pair<const char*, const char*>> checks = {
      {"a recording without entries",
       "SELECT COUNT(*) FROM recordings r WHERE NOT EXISTS "
       "(SELECT 1 FROM entries e WHERE e.recording_id = r.id)"},
      {"an entry without its recording",
       "SELECT COUNT(*) FROM entries e WHERE NOT EXISTS "
       "(SELECT 1 FROM recordings r WHERE r.id = e.recording_id)"},
      {"an entry without rounds",
       "SELECT COUNT(*) FROM entries e WHERE NOT EXISTS "
       "(SELECT 1 FROM rounds r WHERE r.entry_id = e.id)"},
      {"a round without its entry",
       "SELECT COUNT(*) FROM rounds r WHERE NOT EXISTS "
       "(SELECT 1 FROM entries e WHERE e.id = r.entry_id)"},
  };
  std::string faults;
  for (const auto& [what, sql] : checks) {
    if (const int64_t n = countIn(url, sql); n != 0)
      faults += std::to_string(n) + " times " + what + "\n";
  }
  if (url.starts_with("sqlite:") && countIn(url,
                                            "SELECT COUNT(*) FROM pragma_integrity_check "
                                            "WHERE integrity_check <> 'ok'") != 0)
    faults += "PRAGMA integrity_check finds faults\n";
  return faults;
}

}  // namespace testing_support
