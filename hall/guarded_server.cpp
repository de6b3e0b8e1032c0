// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/guarded_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "hall/connection_queue.h"

namespace hall {
namespace {

using std::chrono::milliseconds;

// Set while the accepting thread runs the work of a connection past the bound.
thread_local bool turningAway = false;
// The stream of the connection this thread serves.
thread_local const PacedStream* serving = nullptr;

// The answer of a connection past the bound, sent without waiting (the socket's buffer is
// empty) and without reading the request, which may not have come yet.
void answerBusy(int sock) {
  static const std::string line = "the hall holds as many connections as it can: try again later\n";
  static const std::string answer =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "Content-Length: " +
      std::to_string(line.size()) + "\r\nConnection: close\r\n\r\n" + line;
  [[maybe_unused]] const ssize_t sent =
      send(sock, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  // What came of the request is taken, so that the close does not reset the connection
  // before the client reads the answer, where it can be: no more than its headers' bound,
  // so that a client sending without end cannot keep the accepting thread here.
  char request[4096];
  for (int taken = 0; taken < 16 && recv(sock, request, sizeof request, MSG_DONTWAIT) > 0;
       ++taken) {
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
}

}  // namespace

bool bodyOverItsBound() {
  return serving && serving->bodyOverBound();
}

GuardedServer::GuardedServer(const RequestPace& pace) : pace_(pace) {
  holdConnections(CPPHTTPLIB_THREAD_POOL_COUNT, 256);
}

void GuardedServer::holdConnections(size_t threads, size_t maxHeld) {
  new_task_queue = [threads, maxHeld]() -> httplib::TaskQueue* {
    return new ConnectionQueue(threads, std::max(threads, maxHeld),
                               [](ConnectionQueue::Work& work) {
                                 turningAway = true;
                                 work();
                                 turningAway = false;
                               });
  };
}

void GuardedServer::deepenBacklog(int backlog) {
  // Listening again on a listening socket only sets its backlog anew.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
}

bool GuardedServer::requestComes(const PacedStream& stream) const {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
  // A stop is seen within a tenth of a second.
  while (svr_sock_ != INVALID_SOCKET) {
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
    if (stream.requestArrives(std::clamp(left, milliseconds(0), milliseconds(100)))) return true;
    if (left.count() <= 0) return false;
  }
  return false;
}

// The library's own loop over a connection's requests, its stream paced.
bool GuardedServer::process_and_close_socket(socket_t sock) {
  if (turningAway) {
    answerBusy(sock);
    return false;
  }
  const milliseconds writeWait(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000);
  PacedStream stream(sock, pace_, writeWait);
  serving = &stream;
  bool served = false;
  for (size_t left = keep_alive_max_count_; left > 0 && requestComes(stream); --left) {
    stream.startRequest();
    bool closed = false;
    served = process_request(stream, left == 1, closed, nullptr);
    if (!served || closed || stream.overran()) break;
  }
  serving = nullptr;
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace hall
