// SPDX-License-Identifier: GPL-3.0-or-later
// How many submissions each address may make: a bucket of `perMinute` that fills again at
// that pace. Addresses not heard from in a while are forgotten, so the table stays small.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hall {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  // 0: no limit.
  explicit RateLimit(int perMinute) : perMinute_(perMinute) {}

  // Whether `address` may submit at `now`, counting it if so.
  bool allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace hall
