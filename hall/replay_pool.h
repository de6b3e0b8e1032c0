// SPDX-License-Identifier: GPL-3.0-or-later
// The workers that replay recordings, apart from the threads that serve requests: a
// request waits for its replay, and no more replays wait than the queue holds.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hall {

class ReplayPool {
 public:
  ReplayPool(unsigned workers, size_t queueLength);
  ~ReplayPool();  // the work queued is done first
  ReplayPool(const ReplayPool&) = delete;
  ReplayPool& operator=(const ReplayPool&) = delete;

  // Queues `work`; false where the queue is full (the hall is busy).
  bool submit(std::function<void()> work);
  // The work waiting for a worker now.
  size_t queued();

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  size_t queueLength_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace hall
