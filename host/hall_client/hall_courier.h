// SPDX-License-Identifier: GPL-3.0-or-later
// Takes finished championships to the hall beside the game, on a thread of its own: the game
// never waits for the network. Each recording goes into the outbox first, then to the hall;
// what could not be sent waits there and is sent again at the next start and, while the
// program runs, after a wait that doubles with each failure. The answers come back as lines
// for the player, which the game's own thread takes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/hall_client/hall_answer.h"
#include "host/hall_client/hall_transport.h"
#include "host/hall_client/outbox.h"

namespace host {

// The wait before the n-th try after n failures in a row (n from 1): 30 s, doubling, at
// most half an hour.
std::chrono::seconds hallRetryWait(int failures);

// Sends one recording and, by its answer, takes it out of the outbox, moves it to the refused
// ones or leaves it waiting. Returns the answer's meaning.
HallOutcome sendFromOutbox(HallTransport& transport, const std::string& hall, const Outbox& outbox,
                           const std::filesystem::path& file, const std::atomic<bool>& stop);

class HallCourier {
 public:
  // Starts sending what the outbox holds at once.
  HallCourier(std::string hall, Outbox outbox, std::unique_ptr<HallTransport> transport);
  // As finish(0 s).
  ~HallCourier();
  HallCourier(const HallCourier&) = delete;
  HallCourier& operator=(const HallCourier&) = delete;

  // A championship's recording, played to its end: kept and sent.
  void post(std::string recording);
  // The lines for the player since the last call.
  std::vector<std::string> takeLines();
  // The program ends: what was posted is kept, a send in flight (or one due) has up to
  // `grace` to finish, and anything left waits for the next start.
  void finish(std::chrono::milliseconds grace);

 private:
  void run();
  void keep(std::deque<std::string> recordings);
  void sendWaiting();
  void say(std::string line);

  const std::string hall_;
  const Outbox outbox_;
  const std::unique_ptr<HallTransport> transport_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> posted_;
  std::vector<std::string> lines_;
  bool ending_ = false;
  bool done_ = false;
  std::atomic<bool> stop_{false};
  int failures_ = 0;
  std::chrono::steady_clock::time_point due_;
  std::thread thread_;
};

}  // namespace host
