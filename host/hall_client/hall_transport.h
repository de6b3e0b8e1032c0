// SPDX-License-Identifier: GPL-3.0-or-later
// How a recording reaches a hall: one POST and its answer. Kept behind this interface so
// that each system can send with its own library (libcurl here; a build without one has
// none, and says so).
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace host {

struct HallReply {
  int status = 0;     // the HTTP status; 0 where no answer came
  std::string body;   // at most hallReplyLimit bytes of it
  std::string fault;  // where no answer came: why, in the user's language
};

// More than any answer of a hall takes: an answer larger than this is cut off and failed.
inline constexpr size_t hallReplyLimit = 64 * 1024;

class HallTransport {
 public:
  virtual ~HallTransport() = default;
  // POSTs `body` (text/plain) to `address` and waits for the answer, or until `stop` is set,
  // which ends the request as one that got no answer.
  virtual HallReply post(const std::string& address, const std::string& body,
                         const std::atomic<bool>& stop) = 0;
};

// The transport of this build; none where it was built without one.
std::unique_ptr<HallTransport> makeHallTransport();

}  // namespace host
