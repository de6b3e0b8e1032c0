// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/cors.h"

#include <httplib.h>

#include <algorithm>

namespace hall {

// Registers two handlers that share one test of path and exact origin: one marks the answers as
// they leave, the other answers preflights.
void allowOrigins(httplib::Server& server, const std::vector<std::string>& origins) {
  const auto allowed = [origins](const httplib::Request& req) {
    const std::string origin = req.get_header_value("Origin");
    return req.path.starts_with("/api/") &&
           std::find(origins.begin(), origins.end(), origin) != origins.end();
  };
  server.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
    // Whatever the origin, the answer depends on it: caches keep them apart.
    if (req.path.starts_with("/api/")) res.set_header("Vary", "Origin");
    if (allowed(req)) res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
  });
  // Access-Control-Allow-Origin is not set here: the post-routing handler adds it to this answer
  // too.
  server.Options(R"(/api/v1/.*)", [allowed](const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    // An origin not named still gets the 204, but without these headers, so the browser withholds
    // the real request.
    if (!allowed(req)) return;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
}

}  // namespace hall
