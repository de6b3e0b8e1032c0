// SPDX-License-Identifier: GPL-3.0-or-later
// A recording sent to the hall, from its bytes to the answer: taken before (the same
// answer again), replayed by a worker, refused with one line, or stored with its entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "hall/metrics.h"
#include "hall/rate_limit.h"
#include "hall/replay_judge.h"
#include "hall/replay_pool.h"
#include "hall/store.h"

namespace hall {

// An HTTP answer: its status, its type and its body.
struct Answer {
  int status = 200;
  std::string type = "application/json";
  std::string body;
};

// The one-line text answer of a refusal or a fault.
Answer lineAnswer(int status, const std::string& line);
// The answer while the store cannot answer: the client may try again.
Answer storeUnavailableAnswer();

struct SubmissionDesk {
  Store& store;
  ReplayPool& pool;
  RateLimit& rateLimit;
  std::filesystem::path dataDirectory;
  ReplayLimits limits;
  Metrics& metrics;

  // `now`: seconds since 1970, the time the entries are taken at.
  Answer submit(const std::string& recording, const std::string& address, int64_t now);
};

}  // namespace hall
