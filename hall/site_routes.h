// SPDX-License-Identifier: GPL-3.0-or-later
// The built page served by the hall: under /play/ beside the board, or alone at /.
#pragma once

#include <string>

#include "hall/site_files.h"

namespace httplib {
class Server;
}

namespace hall {

// Serves `site` under `prefix` ("/play/" or "/"); the prefix without its slash leads to it.
void routeSite(httplib::Server& server, const SiteFolder& site, const std::string& prefix);

}  // namespace hall
