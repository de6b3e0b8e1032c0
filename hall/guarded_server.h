// SPDX-License-Identifier: GPL-3.0-or-later
// cpp-httplib's server with the bounds a public one needs that the library lacks: each
// request keeps a pace (paced_stream.h), and at most so many connections are held at once
// (connection_queue.h), the others answered 503 and closed as they come.
#pragma once

#include <httplib.h>

#include <cstddef>

#include "hall/paced_stream.h"

namespace hall {

// Whether the request now served on this thread came with more body than a request may hold
// (the library answers it 400, as though malformed).
bool bodyOverItsBound();

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(const RequestPace& pace);

  // `threads` serve the connections, and no more than `maxHeld` are held at once (at least
  // one for each thread). By default the library's own count of threads, and 256.
  void holdConnections(size_t threads, size_t maxHeld);
  // After bind_to_port: the connections the system keeps waiting for this server to take
  // them (the library's 5 would drop a burst of them, each to be tried again a second later).
  void deepenBacklog(int backlog);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Waits for the next request of a connection, up to the keep-alive timeout or the stop.
  bool requestComes(const PacedStream& stream) const;

  RequestPace pace_;
};

}  // namespace hall
