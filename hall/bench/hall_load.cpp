// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/hall_load.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Puts a hall under load over HTTP and times its answers. The client threads of sendAll share one
// index: each takes the next recording, sends it through sendUntilAnswered and writes the answer
// into the slot of that index, while reader threads ask for pages of the board until a flag ends
// them. The calling thread waits for the fault's moment, joins the clients, takes the total time
// and only then stops the readers. The counters are atomics; the mutex guards the list of board
// times.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

httplib::Client clientOf(const Address& hall) {
  httplib::Client client(hall.host, hall.port);
  client.set_keep_alive(true);
  client.set_read_timeout(120, 0);
  return client;
}

// Sends one recording until it is answered other than 503.
Submission sendUntilAnswered(httplib::Client& client, const std::string& recording,
                             std::atomic<int>& busy, std::atomic<int>& unanswered) {
  for (bool resent = false;;) {
    // Taken anew for each attempt, so the time kept is that of the last one, without the earlier
    // attempts or the sleeps between them.
    const auto start = Clock::now();
    const auto answer = client.Post("/api/v1/entries", recording, "text/plain");
    const double seconds = secondsSince(start);
    if (!answer) {
      ++unanswered;
      resent = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    if (answer->status == 503) {
      ++busy;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    return {answer->status, seconds, answer->body, resent};
  }
}

}  // namespace

LoadRun sendAll(const Address& hall, const std::vector<std::string>& recordings, int clients,
                int readers, const Fault& fault) {
  LoadRun run;
  // Sized before a thread starts: each client then writes an element of its own without a lock,
  // which growing the vector meanwhile would break.
  run.submissions.resize(recordings.size());
  std::atomic<size_t> next = 0;
  std::atomic<size_t> answered = 0;
  std::atomic<int> busy = 0, unanswered = 0, boardFaults = 0;
  std::atomic<bool> sending = true;
  std::mutex boardMutex;
  const auto start = Clock::now();

  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      httplib::Client client = clientOf(hall);
      // The atomic increment gives each index to one client only; a client ends at its first index
      // past the recordings.
      for (size_t at; (at = next++) < recordings.size();) {
        run.submissions[at] = sendUntilAnswered(client, recordings[at], busy, unanswered);
        ++answered;
      }
    });
  }
  std::vector<std::thread> readerThreads;
  for (int r = 0; r < readers; ++r) {
    readerThreads.emplace_back([&, r] {
      httplib::Client client = clientOf(hall);
      std::minstd_rand random(static_cast<unsigned>(r + 1));
      const char* periods[] = {"all", "month", "week"};
      for (int read = 0; sending; ++read) {
        // Anywhere on the board as it stands: its first page or one deep in it.
        const size_t taken = answered;
        // With 25 answered the offset is 0 to 4. Up to 20 it is 0, which keeps the unsigned
        // subtraction from wrapping and the remainder from dividing by zero.
        const size_t offset = taken > 20 ? random() % (taken - 20) : 0;
        const std::string path = std::string("/api/v1/board?period=") + periods[read % 3] +
                                 "&offset=" + std::to_string(offset);
        const auto begun = Clock::now();
        const auto answer = client.Get(path);
        const double seconds = secondsSince(begun);
        if (!answer || answer->status != 200) {
          ++boardFaults;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          continue;
        }
        std::lock_guard lock(boardMutex);
        run.boardSeconds.push_back(seconds);
      }
    });
  }
  // On this thread, which lasts: a server it starts may be bound to die with the thread
  // that started it (PostgreSQL's, through the parent-death signal).
  if (fault.strike) {
    // The second condition ends the wait where the fault is set past the load: with `after` 500
    // and 300 recordings it strikes once all 300 are answered.
    while (answered < fault.after && answered < recordings.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fault.strike();
  }
  for (std::thread& t : threads) t.join();
  run.seconds = secondsSince(start);
  // Cleared after the clients are joined, so the board is read for as long as they send.
  sending = false;
  for (std::thread& t : readerThreads) t.join();
  run.busyAnswers = busy;
  run.unanswered = unanswered;
  run.boardFaults = boardFaults;
  return run;
}

double millisecondsAt(std::vector<double> seconds, double share) {
  if (seconds.empty()) return 0;
  // A share of 0.5 of ten times picks index 5; a share of 1 would give 10, so it is held to 9, the
  // largest.
  const size_t at = std::min(seconds.size() - 1, static_cast<size_t>(share * seconds.size()));
  std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(at),
                   seconds.end());
  return seconds[at] * 1000;
}

}  // namespace bench
