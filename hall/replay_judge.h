// SPDX-License-Identifier: GPL-3.0-or-later
// A recording judged by replaying it headless with the game's own run setup and checks, as
// `caza --headless --script` plays it: every check must hold, the data files must be the
// ones loaded here, and what is ranked is what the replay reached.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hall/judged_entry.h"

namespace hall {

// How much a replay may take.
struct ReplayLimits {
  uint64_t gameUnits = 0;                 // of the virtual clock
  std::chrono::milliseconds wallTime{0};  // of real time on the worker
};

// Units of the virtual clock in a number of hours of game time (1,193,182 / 2048 a second).
uint64_t unitsInHours(double hours);

struct Verdict {
  std::vector<JudgedEntry> entries;    // each championship played to its end screen
  std::optional<std::string> refusal;  // one line saying why the recording is refused
};

// Replays `recording` on a fresh machine whose data files come from `dataDirectory`.
// Throws std::runtime_error where the data files cannot be loaded: the hall's fault, not
// the recording's.
Verdict judgeRecording(const std::string& recording, const std::filesystem::path& dataDirectory,
                       const ReplayLimits& limits);

}  // namespace hall
