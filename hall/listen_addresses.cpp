// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/listen_addresses.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace hall {
namespace {

// A socket bound to `address` at `port`, the first address the name gives as the server
// takes it; -1 where it cannot be bound. Where `port` is 0 it is set to the one the system
// chose.
int boundSocket(const std::string& address, int& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
  const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (bind(fd, found->ai_addr, found->ai_addrlen) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return fd;
}

// Whether `port` (0: one the system chooses, then set) can be bound on every address.
bool freeOnAll(const std::vector<std::string>& addresses, int& port) {
  std::vector<int> held;
  bool free = true;
  for (const std::string& address : addresses) {
    const int fd = boundSocket(address, port);
    if (fd < 0) {
      free = false;
      break;
    }
    held.push_back(fd);  // held until all are tried: port 0 is then one port for all
  }
  for (const int fd : held) close(fd);
  return free;
}

}  // namespace

std::vector<std::string> listenAddresses(const std::string& host) {
  if (host != "localhost") return {host};
  int any = 0;
  std::vector<std::string> addresses{"127.0.0.1"};
  if (freeOnAll({"::1"}, any)) addresses.push_back("::1");
  return addresses;
}

std::optional<int> freePortOn(const std::vector<std::string>& addresses, int port, bool orNext) {
  // The port 0 chose on the first address may be taken on another: a few more tries.
  for (int attempts = 0;;) {
    int tried = port;
    if (freeOnAll(addresses, tried)) return tried;
    if (port == 0) {
      if (++attempts == 20) return std::nullopt;
      continue;
    }
    if (!orNext || port >= 65535) return std::nullopt;
    ++port;
  }
}

std::string urlHost(const std::string& address) {
  return address.find(':') == std::string::npos ? address : "[" + address + "]";
}

}  // namespace hall
