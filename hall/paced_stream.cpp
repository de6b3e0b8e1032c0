// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/paced_stream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hall {
namespace {

using std::chrono::milliseconds;

// Waits up to `wait` for `events` on `sock`; whether they came.
bool waitFor(int sock, short events, milliseconds wait) {
  // A hang-up or an error counts as ready too: the recv or send that follows then reports it at
  // once. A signal starts the whole wait again.
  pollfd p{sock, events, 0};
  for (;;) {
    const int n = poll(&p, 1, static_cast<int>(wait.count()));
    if (n >= 0) return n > 0 && (p.revents & (events | POLLHUP | POLLERR));
    if (errno != EINTR) return false;
  }
}

// The numeric address and port of a socket's name, as `name` (getpeername or getsockname)
// gives it.
template <class Naming>
void addressOf(int sock, Naming name, std::string& ip, int& port) {
  // Large enough for an IPv4 or an IPv6 name. On a failure `ip` and `port` stay as the caller set
  // them.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (name(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

}  // namespace

PacedStream::PacedStream(int sock, const RequestPace& pace, milliseconds writeWait)
    : sock_(sock), pace_(pace), writeWait_(writeWait), started_(std::chrono::steady_clock::now()) {}

// The buffer is left as it is: the last receive may have taken the first bytes of this request
// along with the one before.
void PacedStream::startRequest() {
  started_ = std::chrono::steady_clock::now();
  headerRead_ = 0;
  bodyRead_ = 0;
  headersEnded_ = false;
  lineEmpty_ = true;
  overran_ = false;
}

bool PacedStream::requestArrives(milliseconds wait) const {
  return bufferStart_ < bufferEnd_ || waitFor(sock_, POLLIN, wait);
}

// With a wait of 10 s and 16384 bytes a second, 32768 bytes read allow 12 s in all: 5 s in, a read
// may wait 7 s; 1 s in, 10 s and not 11; from 12 s on, none.
milliseconds PacedStream::readWait() const {
  const size_t bytes = headerRead_ + bodyRead_;
  const auto allowed = pace_.wait + milliseconds(bytes * 1000 / pace_.bytesPerSecond);
  const auto spent =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started_);
  return std::clamp(allowed - spent, milliseconds(0), pace_.wait);
}

bool PacedStream::count(const char* bytes, size_t size) {
  size_t at = 0;
  for (; at < size && !headersEnded_; ++at) {
    ++headerRead_;
    if (bytes[at] == '\n') {
      // The line just ended is judged before the next one starts as empty: in "\r\n\r\n" the
      // second '\n' ends the headers, and what follows it counts as body.
      headersEnded_ = lineEmpty_;
      lineEmpty_ = true;
    } else if (bytes[at] != '\r') {
      lineEmpty_ = false;
    }
  }
  bodyRead_ += size - at;
  return headerRead_ <= pace_.headerBytes && bodyRead_ <= pace_.bodyBytes;
}

bool PacedStream::is_readable() const {
  return bufferStart_ < bufferEnd_ || waitFor(sock_, POLLIN, readWait());
}

bool PacedStream::is_writable() const {
  return waitFor(sock_, POLLOUT, writeWait_);
}

ssize_t PacedStream::read(char* ptr, size_t size) {
  if (size == 0) return 0;
  if (bufferStart_ == bufferEnd_) {
    const milliseconds wait = readWait();
    // An ended allowance is refused before polling, since a poll of no wait would still succeed
    // with bytes there to read.
    if (wait.count() == 0 || !waitFor(sock_, POLLIN, wait)) {
      overran_ = true;
      return -1;
    }
    ssize_t n;
    do {
      n = recv(sock_, buffer_.data(), buffer_.size(), 0);
    } while (n < 0 && errno == EINTR);
    // The client closed (0) or the socket failed: neither is an overrun.
    if (n <= 0) return n;
    bufferStart_ = 0;
    bufferEnd_ = static_cast<size_t>(n);
  }
  const size_t handed = std::min(size, bufferEnd_ - bufferStart_);
  std::memcpy(ptr, buffer_.data() + bufferStart_, handed);
  bufferStart_ += handed;
  // Bytes count as they are handed out, not as they are received: what stays in the buffer may
  // belong to the next request.
  if (!count(ptr, handed)) {
    overran_ = true;
    return -1;
  }
  return static_cast<ssize_t>(handed);
}

ssize_t PacedStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the
    // process. Fewer bytes than `size` may go; the caller gets the number.
    n = send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

void PacedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  addressOf(sock_, getpeername, ip, port);
}

void PacedStream::get_local_ip_and_port(std::string& ip, int& port) const {
  addressOf(sock_, getsockname, ip, port);
}

}  // namespace hall
