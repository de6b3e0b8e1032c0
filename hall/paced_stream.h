// SPDX-License-Identifier: GPL-3.0-or-later
// A connection's socket as cpp-httplib reads and writes it, with a pace a request must keep:
// the library's own stream waits up to its timeout for each read, so a client sending a
// byte every few seconds would hold its thread for ever, and it takes headers without end.
#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>

namespace hall {

struct RequestPace {
  // The longest one read or write waits, and the time a request has for its first bytes.
  std::chrono::milliseconds wait{10000};
  // Past that, each further second needs this many more bytes of the request.
  size_t bytesPerSecond = 16 * 1024;
  // The request line and headers together, up to the blank line that ends them.
  size_t headerBytes = 64 * 1024;
  // What follows them: the body with its chunks' framing.
  size_t bodyBytes = 1024 * 1024 + 64 * 1024;
};

class PacedStream : public httplib::Stream {
 public:
  PacedStream(int sock, const RequestPace& pace, std::chrono::milliseconds writeWait);

  // The next request starts now: its clock and its counts of bytes start again.
  void startRequest();
  // Whether bytes of a request came, or come within `wait` (those of an earlier read kept
  // here count).
  bool requestArrives(std::chrono::milliseconds wait) const;
  // Whether this request went past its time or its bounds: its connection is not to be
  // kept for another.
  bool overran() const { return overran_; }
  // Whether its body went past the bound: one sent in chunks, or without a length, whose
  // size the library does not bound itself.
  bool bodyOverBound() const { return bodyRead_ > pace_.bodyBytes; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return sock_; }

 private:
  // How long a read may wait now: the pace's wait, or less where the request's allowance
  // ends sooner (zero: it has ended).
  std::chrono::milliseconds readWait() const;
  // Counts `size` bytes handed to the library: false where the request holds more than
  // its bounds allow.
  bool count(const char* bytes, size_t size);

  int sock_;
  RequestPace pace_;
  std::chrono::milliseconds writeWait_;
  std::chrono::steady_clock::time_point started_;
  size_t headerRead_ = 0;
  size_t bodyRead_ = 0;
  bool headersEnded_ = false;
  bool lineEmpty_ = true;  // no byte but '\r' since the last line's end
  bool overran_ = false;
  // What one receive took beyond what the library asked for, handed out at its next reads.
  std::array<char, 4096> buffer_{};
  size_t bufferStart_ = 0;
  size_t bufferEnd_ = 0;
};

}  // namespace hall
