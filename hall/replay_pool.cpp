// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/replay_pool.h"

#include <utility>

namespace hall {

ReplayPool::ReplayPool(unsigned workers, size_t queueLength) : queueLength_(queueLength) {
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { serve(); });
}

ReplayPool::~ReplayPool() {
  {
    // The flag is set under the mutex so that no worker can test it, find it false and then miss
    // the notification before it sleeps.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool ReplayPool::submit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    // Only waiting work counts: with one busy worker and a length of 2, three pieces are held in
    // all.
    if (stopping_ || queue_.size() >= queueLength_) return false;
    queue_.push_back(std::move(work));
  }
  ready_.notify_one();
  return true;
}

void ReplayPool::serve() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Awake with an empty queue means stopping.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run with the mutex released, so a long replay holds up neither submit nor the other workers.
    work();
  }
}

size_t ReplayPool::queued() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace hall
