// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/board_timing.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <iomanip>
#include <iostream>

#include "hall/bench/store_sql.h"
#include "hall/store_queries.h"
#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"
#include "tests/run_caza.h"

namespace bench {
namespace {

// Odd, so that one run is the middle one. timeLargeBoard() also makes its recordings by this
// number, one for each timed submission.
constexpr int repeats = 5;
constexpr int64_t day = 24 * 3600;

// The middle of `repeats` runs of `request`, in milliseconds; the runs that failed are
// counted in `failed`.
double medianMilliseconds(const std::function<bool()>& request, int& failed) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // A failed run still adds its time to the list, so the median is worth reading only where
    // `failed` has stayed as it was.
    if (!request()) ++failed;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  // With 5 runs this is index 2: times of 9, 3, 4, 30 and 5 ms sort to 3, 4, 5, 9, 30 and give 5,
  // so one slow run does not move the figure.
  return times[times.size() / 2];
}

// `entries` entries, ten to a recording of a few bytes (the recording an export writes, never
// replayed), their scores from 0 to 4999, taken over the last 60 days (a week's board has
// some 8 in 60 of them, a month's 31 in 60).
void fill(const std::string& store, int64_t entries) {
  const std::string count = std::to_string(entries);
  // At least one recording, since the entries take their number modulo this count: 25 entries get
  // 2 recordings, and 5 get 1 rather than 0.
  const std::string recordings = std::to_string(std::max<int64_t>(1, entries / 10));
  if (store.starts_with("sqlite:")) {
    const std::string numbers =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
    const std::string now = "CAST(strftime('%s', 'now') AS INTEGER)";
    // Recording ids start at 2 because timeLargeBoard() has already stored a real recording as the
    // first. With 1000 entries there are 100 recordings, so entry 250 points at 2 + 50 = 52 and is
    // dated 250 % 60 = 10 days back. One transaction spares SQLite a commit for each statement,
    // and ANALYZE gives the planner figures for the filled tables.
    storeSql(store, "BEGIN; INSERT INTO recordings (sha256, body, taken_at) " + numbers +
                        recordings + ") SELECT 'fill' || i, 'x', " + now +
                        " FROM n; INSERT INTO entries (recording_id, score, name, rounds_passed, "
                        "ended_at, taken_at) " +
                        numbers + count + ") SELECT 2 + i % " + recordings +
                        ", abs(random()) % 5000, 'F' || i, 5, 1000, " + now +
                        " - (i % 60) * 86400 FROM n; COMMIT; ANALYZE;");
  } else {
    // The same rows in PostgreSQL's own terms: generate_series for the recursive count, and a cast
    // that rounds, so that the scores still run from 0 to 4999.
    const std::string now = "extract(epoch FROM now())::bigint";
    storeSql(store, "INSERT INTO recordings (sha256, body, taken_at) SELECT 'fill' || i, 'x', " +
                        now + " FROM generate_series(1, " + recordings + ") i");
    storeSql(store,
             "INSERT INTO entries (recording_id, score, name, rounds_passed, ended_at, taken_at) "
             "SELECT 2 + i % " +
                 recordings + ", (random() * 4999)::int, 'F' || i, 5, 1000, " + now +
                 " - (i % 60) * 86400 FROM generate_series(1, " + count + ") i");
    storeSql(store, "ANALYZE");
  }
}

// The board's query as the stores make it, its values written in.
std::string boardQuery(int64_t since, int64_t offset) {
  // The id settles equal scores, which are common with 5000 values over many entries; without it
  // the order among them, and so the pages, would be left to the store.
  return "SELECT " + std::string(hall::entryColumns) +
         ", 0 FROM entries e WHERE e.hidden = 0 AND e.taken_at >= " + std::to_string(since) +
         " ORDER BY e.score DESC, e.id LIMIT 20 OFFSET " + std::to_string(offset);
}

void printPlan(const std::string& store, const std::string& what, const std::string& query) {
  // SQLite's bare EXPLAIN lists bytecode, so the readable plan needs the longer form. Neither form
  // runs the query.
  const std::string explain = store.starts_with("sqlite:") ? "EXPLAIN QUERY PLAN " : "EXPLAIN ";
  std::cout << "plan of " << what << ":\n";
  for (const std::string& line : storeSql(store, explain + query))
    std::cout << "    " << line << "\n";
}

// `caza-hall export` of the whole store: its time and its peak memory (ru_maxrss).
void timeExport(const std::string& store) {
  // Runs the export as a child process, so that its memory is measured apart from the benchmark's.
  const std::filesystem::path folder = testing_support::scratchDir("export");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(CAZA_HALL, CAZA_HALL, "export", folder.c_str(), "--db", store.c_str(), nullptr);
    // Reached only where execl() fails. _exit() leaves the output buffers copied from the parent
    // unwritten, and the 127 shows up in the status printed below.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4() gives the usage of this one child. RUSAGE_CHILDREN would give the largest of all the
  // children waited for, the halls among them.
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "caza-hall export: status " << WEXITSTATUS(status) << ", " << seconds << " s, peak "
            << usage.ru_maxrss / 1024 << " MiB";
  // With an error code, a missing entries.jsonl only leaves its size out of the line instead of
  // throwing.
  std::error_code none;
  const auto size = std::filesystem::file_size(folder / "entries.jsonl", none);
  if (!none) std::cout << ", entries.jsonl " << size / (1024 * 1024) << " MiB";
  std::cout << "\n";
}

}  // namespace

// The order matters. A first hall takes one real submission into the fresh store, fill() adds its
// rows behind that one with no hall running, and a second hall answers the timed requests. The
// plans and the export come last, once that hall is gone too.
int timeLargeBoard(const std::string& store, int64_t entries) {
  const std::vector<std::string> load = {"--submissions-per-minute", "0"};
  // Six in all: the first goes in before the fill, the other five are for the timed submissions.
  const std::vector<std::string> recordings = testing_support::distinctCopies(
      testing_support::testRecording("fail_round1.caza"), 1 + repeats);
  {
    testing_support::HallServer hall(store, load);
    if (hall.submit(recordings[0])->status != 201) return 1;
  }
  auto start = std::chrono::steady_clock::now();
  fill(store, entries);
  std::cout << std::fixed << std::setprecision(1) << entries << " entries filled in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            << " s\n";

  int failed = 0;
  {
    testing_support::HallServer hall(store, load);
    httplib::Client client = hall.client();
    // One connection serves the requests, so the times do not include connecting anew for each.
    client.set_keep_alive(true);
    const std::vector<std::string> periods = {"all", "month", "week"};
    for (const std::string& period : periods) {
      // The deep offset needs a large store to reach entries in each period: of 1,000,000 entries
      // a week holds some 133,000, but of 100,000 only about 13,000.
      for (const int64_t offset : {int64_t{0}, int64_t{100000}}) {
        const std::string path =
            "/api/v1/board?period=" + period + "&offset=" + std::to_string(offset);
        const double ms = medianMilliseconds(
            [&] {
              const auto r = client.Get(path);
              // `r` is false where no answer came at all. The length is a second test, so that a
              // 200 with next to nothing in it counts as failed.
              return r && r->status == 200 && r->body.size() > 100;
            },
            failed);
        std::cout << "GET " << path << ": " << ms << " ms\n";
      }
    }
    const std::string middle = "/api/v1/entries/" + std::to_string(entries / 2);
    std::cout << "GET " << middle << " (its rank): "
              << medianMilliseconds(
                     [&] {
                       const auto r = client.Get(middle);
                       return r && r->status == 200;
                     },
                     failed)
              << " ms\n";
    // Recording 0 is already stored, and each run must send one not sent before: a recording the
    // hall already has is not answered 201 and would count as failed. Five runs use 1 to 5, the
    // last there is.
    size_t next = 1;
    std::cout << "POST /api/v1/entries (a new entry and its rank): "
              << medianMilliseconds(
                     [&] {
                       const auto r =
                           client.Post("/api/v1/entries", recordings[next++], "text/plain");
                       return r && r->status == 201;
                     },
                     failed)
              << " ms\n";
  }
  // Since 0 takes in every date, which makes this the board of all time.
  printPlan(store, "the board of all time, deep", boardQuery(0, 100000));
  printPlan(store, "the board of the week", boardQuery(std::time(nullptr) - 7 * day, 0));
  printPlan(store, "an entry's rank",
            hall::entrySelect("WHERE e.id = " + std::to_string(entries / 2)));
  timeExport(store);
  if (failed) std::cout << failed << " requests failed\n";
  // Only the HTTP requests decide the status; how the export ended is printed but not counted.
  return failed ? 1 : 0;
}

}  // namespace bench
