// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of a hall under load share: many distinct recordings that replay fast,
// sent by several clients at once, and questions put to the store behind the hall's back.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// `count` copies of `recording`, each with a comment and key presses of its own that the
// game never sees: as many SHA-256s and as many championships, each replaying as the
// recording does.
std::vector<std::string> distinctCopies(const std::string& recording, int count);

// The answer a submission got; status 0 where the connection gave none.
struct Sent {
  int status = 0;
  std::string body;
};

// Sends every recording once from `clients` clients at once, to the hall on `port` of
// 127.0.0.1; `answered` counts the answers as they come.
std::vector<Sent> sendAtOnce(int port, const std::vector<std::string>& recordings, int clients,
                             std::atomic<int>& answered);

// The one number `sql` selects from the store of `url` (a --db URL), read directly.
int64_t countIn(const std::string& url, const std::string& sql);

// The store holds no half entry: no recording without entries, no entry without its
// recording or its rounds, no round without its entry. Empty where it holds; otherwise
// what does not.
std::string halfEntries(const std::string& url);

}  // namespace testing_support
