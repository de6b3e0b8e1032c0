// SPDX-License-Identifier: GPL-3.0-or-later
// The load: recordings sent by many clients at once, each on a connection it keeps alive,
// while other clients read the board; every answer and its time written down.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Address {
  std::string host;
  int port = 0;
};

// The last answer a recording got, once it was other than 503 (the hall busy, or its store
// unavailable: sent again after a moment).
struct Submission {
  int status = 0;  // 0: no answer at all
  double seconds = 0;
  std::string body;
  bool resent = false;  // an earlier attempt got no answer: it may have been stored (200)
};

// Something that fails under the load once `after` recordings are answered: run on the
// thread that called sendAll while the clients go on sending.
struct Fault {
  size_t after = 0;
  std::function<void()> strike;
};

struct LoadRun {
  std::vector<Submission> submissions;  // one for each recording, in their order
  std::vector<double> boardSeconds;     // each board read answered 200
  int busyAnswers = 0;                  // 503s, each sent again
  int unanswered = 0;                   // connections that failed, each sent again
  int boardFaults = 0;                  // board reads answered other than 200
  double seconds = 0;                   // from the first submission to the last answer
};

// Sends every recording from `clients` clients, `readers` others reading the board.
LoadRun sendAll(const Address& hall, const std::vector<std::string>& recordings, int clients,
                int readers, const Fault& fault = {});

// The `share` (0 to 1) quantile of `seconds`, in milliseconds; 0 where there are none.
double millisecondsAt(std::vector<double> seconds, double share);

}  // namespace bench
