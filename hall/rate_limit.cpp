// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/rate_limit.h"

#include <algorithm>
#include <iterator>

namespace hall {
namespace {

// Past this many addresses, the full buckets (nothing to remember) are dropped.
constexpr size_t addressesKept = 10000;

}  // namespace

bool RateLimit::allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  const double capacity = perMinute_;
  // Elapsed time is counted in minutes, so multiplying by the capacity gives the tokens earned: at
  // 6 a minute, 10 seconds add 1/6 * 6 = 1 token, and the total stops at 6.
  const auto refill = [&](Bucket& b) {
    const std::chrono::duration<double, std::ratio<60>> minutes = now - b.updated;
    b.tokens = std::min(capacity, b.tokens + minutes.count() * capacity);
    b.updated = now;
  };
  std::lock_guard lock(mutex_);
  // Stored tokens date from an address's last call, so each bucket is refilled before it is
  // compared. Dropping a full one loses nothing: try_emplace below makes it again just as full.
  if (buckets_.size() > addressesKept) {
    for (auto at = buckets_.begin(); at != buckets_.end();) {
      refill(at->second);
      at = at->second.tokens >= capacity ? buckets_.erase(at) : std::next(at);
    }
  }
  auto [at, made] = buckets_.try_emplace(address, Bucket{capacity, now});
  Bucket& bucket = at->second;
  if (!made) refill(bucket);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace hall
