// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/metrics.h"

#include <sstream>

namespace hall {
namespace {

// In the order of Refusal.
constexpr auto refusalNames = std::to_array<const char*>(
    {"does_not_replay", "too_large", "too_many", "busy", "store_unavailable", "failed"});
// The array takes its size from its list, so a refusal added without a name stops the build here.
// Only the number is checked: a name put out of order would count under the wrong reason.
static_assert(refusalNames.size() == refusalKinds, "every refusal has its name");

}  // namespace

// A replay goes into the first bucket whose bound it does not pass: 0.03 s into that of 0.05. One
// of 12 s passes them all and is counted only in replays_, which text() gives as +Inf.
void Metrics::replayed(double seconds) {
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (seconds <= bounds[i]) {
      buckets_[i]++;
      break;
    }
  }
  replays_++;
  // The sum is kept in whole microseconds, so that it too is an atomic integer.
  replayMicroseconds_ += static_cast<uint64_t>(seconds * 1e6);
}

std::string Metrics::text(size_t queueLength) const {
  std::ostringstream out;
  out << "# HELP caza_hall_entries_taken_total Entries stored from the recordings replayed.\n"
         "# TYPE caza_hall_entries_taken_total counter\n"
         "caza_hall_entries_taken_total "
      << entries_.load() << "\n";
  out << "# HELP caza_hall_submissions_refused_total Submissions not taken, by reason.\n"
         "# TYPE caza_hall_submissions_refused_total counter\n";
  for (size_t i = 0; i < refusalNames.size(); ++i) {
    out << "caza_hall_submissions_refused_total{reason=\"" << refusalNames[i] << "\"} "
        << refusals_[i].load() << "\n";
  }
  out << "# HELP caza_hall_replay_seconds The real time each replay took on its worker.\n"
         "# TYPE caza_hall_replay_seconds histogram\n";
  // Prometheus wants each bucket to hold those below it as well, so they are added up here:
  // replays of 0.03 s and 12 s give 0 up to 0.025, 1 from 0.05 to 10, and 2 at +Inf.
  uint64_t cumulative = 0;
  for (size_t i = 0; i < bounds.size(); ++i) {
    cumulative += buckets_[i].load();
    out << "caza_hall_replay_seconds_bucket{le=\"" << bounds[i] << "\"} " << cumulative << "\n";
  }
  // Read once, so that the +Inf bucket and the count agree.
  const uint64_t count = replays_.load();
  out << "caza_hall_replay_seconds_bucket{le=\"+Inf\"} " << count << "\n"
      << "caza_hall_replay_seconds_sum " << static_cast<double>(replayMicroseconds_.load()) / 1e6
      << "\n"
      << "caza_hall_replay_seconds_count " << count << "\n";
  out << "# HELP caza_hall_replay_queue_length Recordings waiting for a worker.\n"
         "# TYPE caza_hall_replay_queue_length gauge\n"
         "caza_hall_replay_queue_length "
      << queueLength << "\n";
  return out.str();
}

}  // namespace hall
