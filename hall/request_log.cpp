// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/request_log.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

namespace hall {
namespace {

// When the request now served on this thread came to its handler (a request refused before
// it, a 413 say, has none).
thread_local std::optional<std::chrono::steady_clock::time_point> started;

// A path as the log shows it: its bytes below space, and the backslash, written \xHH, so
// that no path writes a line of its own.
std::string shown(const std::string& path) {
  std::string out;
  for (const unsigned char c : path.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return path.size() > 200 ? out + "..." : out;
}

}  // namespace

void logRequests(httplib::Server& server) {
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    started = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::string line = "caza-hall: " + req.remote_addr + " " + req.method + " " + shown(req.path) +
                       " " + std::to_string(res.status);
    if (started) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *started)
              .count();
      char figure[32];
      std::snprintf(figure, sizeof figure, " %.1f ms", ms);
      line += figure;
      started.reset();
    }
    static std::mutex one;
    std::lock_guard lock(one);
    std::cerr << line << '\n';
  });
}

}  // namespace hall
