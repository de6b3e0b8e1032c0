// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that serve connections, holding at most so many connections at once, served
// or waiting for a thread. cpp-httplib's own pool queues every connection it accepts, so a
// flood of them would hold every file the process may open, each waiting its turn behind
// the others for minutes; past the bound a connection is turned away at once instead.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hall {

class ConnectionQueue : public httplib::TaskQueue {
 public:
  using Work = std::function<void()>;
  // `turnAway` runs, on the accepting thread, the work of a connection past the bound.
  ConnectionQueue(size_t threads, size_t maxHeld, std::function<void(Work&)> turnAway);
  ~ConnectionQueue() override;

  void enqueue(Work work) override;
  void shutdown() override;

 private:
  void serve();

  size_t maxHeld_;
  std::function<void(Work&)> turnAway_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Work> waiting_;
  size_t held_ = 0;  // waiting and being served
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace hall
