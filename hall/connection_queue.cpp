// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/connection_queue.h"

#include <utility>

namespace hall {

// Runs connection work on a fixed set of threads. enqueue() counts work into held_ and queues it,
// or passes it to turnAway_ when full or stopping; each thread loops in serve() until stopping_ is
// set and waiting_ is empty. mutex_ guards all three.
ConnectionQueue::ConnectionQueue(size_t threads, size_t maxHeld,
                                 std::function<void(Work&)> turnAway)
    : maxHeld_(maxHeld), turnAway_(std::move(turnAway)) {
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

ConnectionQueue::~ConnectionQueue() {
  shutdown();
}

void ConnectionQueue::enqueue(Work work) {
  {
    std::lock_guard lock(mutex_);
    if (held_ < maxHeld_ && !stopping_) {
      ++held_;
      waiting_.push_back(std::move(work));
      ready_.notify_one();
      return;
    }
  }
  turnAway_(work);
}

// A second call finds no thread joinable, so the destructor may follow an explicit shutdown().
void ConnectionQueue::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void ConnectionQueue::serve() {
  for (;;) {
    Work work;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // The connections accepted before the stop are served still, as the library's own
      // pool does.
      if (waiting_.empty()) return;
      work = std::move(waiting_.front());
      waiting_.pop_front();
    }
    work();
    std::lock_guard lock(mutex_);
    // Given back only once the work has ended: with maxHeld_ 2, one served and one waiting, a
    // third is turned away.
    --held_;
  }
}

}  // namespace hall
