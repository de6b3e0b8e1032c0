// SPDX-License-Identifier: GPL-3.0-or-later
// The hall's HTTP API on a cpp-httplib server: submissions, the board, each entry and its
// recording, and the health check.
#pragma once

#include <string>

#include "hall/submission.h"

namespace httplib {
class Server;
}

namespace hall {

// Routes the API's paths on `server` to `desk` and its store; the board and the entries'
// pages link each entry to the game's page at `watchPage` ("/play/"), where it replays, when
// the hall serves one.
void routeApi(httplib::Server& server, SubmissionDesk& desk, const std::string& watchPage = "");

}  // namespace hall
