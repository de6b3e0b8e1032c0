// SPDX-License-Identifier: GPL-3.0-or-later
// One line on standard error for each request the hall answers: the address, the method,
// the path (never its query or its body), the status and the time it took.
#pragma once

namespace httplib {
class Server;
}

namespace hall {

void logRequests(httplib::Server& server);

}  // namespace hall
