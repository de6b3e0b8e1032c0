// SPDX-License-Identifier: GPL-3.0-or-later
// What the hall has done since it started, for /metrics in Prometheus's text format: the
// entries taken, the submissions refused by reason, the replays' times, the queue.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hall {

// Why a submission was not taken.
enum class Refusal {
  DoesNotReplay,     // 422: the replay refused it
  TooLarge,          // 413
  TooMany,           // 429: the address's share spent
  Busy,              // 503: every worker busy
  StoreUnavailable,  // 503
  Failed,            // 500: the hall's own fault
};
inline constexpr size_t refusalKinds = static_cast<size_t>(Refusal::Failed) + 1;

class Metrics {
 public:
  void entriesTaken(size_t count) { entries_ += count; }
  void refused(Refusal why) { refusals_[static_cast<size_t>(why)]++; }
  void replayed(double seconds);

  // The whole text of /metrics, with the replays waiting now.
  std::string text(size_t queueLength) const;

 private:
  // The replay time's histogram: the upper bounds of its buckets, in seconds.
  static constexpr std::array<double, 10> bounds{0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

  std::atomic<uint64_t> entries_{0};
  std::array<std::atomic<uint64_t>, refusalKinds> refusals_{};
  std::array<std::atomic<uint64_t>, bounds.size()> buckets_{};  // each counts its own only
  std::atomic<uint64_t> replays_{0};
  std::atomic<uint64_t> replayMicroseconds_{0};
};

}  // namespace hall
