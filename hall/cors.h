// SPDX-License-Identifier: GPL-3.0-or-later
// The API reached from a page of another origin (a site hosted elsewhere): only the
// origins the operator names, each exactly, get CORS's headers.
#pragma once

#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace hall {

// Answers the preflight of /api/ and adds Access-Control-Allow-Origin to its answers for a
// request whose Origin is one of `origins` (scheme://host[:port], as a browser sends it).
void allowOrigins(httplib::Server& server, const std::vector<std::string>& origins);

}  // namespace hall
