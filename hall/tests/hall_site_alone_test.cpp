// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// caza-hall serving the built page alone on localhost, as ./web.sh runs it: both loopback
// addresses answer on one port, a port taken on either of them gives way to the next free
// one, and no path, however malformed, reaches past the site or stops the server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "hall/tests/hall_server.h"

namespace {

using testing_support::HallServer;
using testing_support::runHall;
using testing_support::SiteFixture;

// A socket listening on `address` (127.0.0.1 or ::1) at `port` (0: any free one), as
// another program holding that port would; closed when it goes.
class HeldPort {
 public:
  HeldPort(const std::string& address, int port) {
    const bool six = address == "::1";
    sockaddr_in in{};
    sockaddr_in6 in6{};
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<uint16_t>(port));
    in6.sin6_family = AF_INET6;
    in6.sin6_port = in.sin_port;
    inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    inet_pton(AF_INET6, address.c_str(), &in6.sin6_addr);
    sockaddr* bound = six ? reinterpret_cast<sockaddr*>(&in6) : reinterpret_cast<sockaddr*>(&in);
    socklen_t length = six ? sizeof in6 : sizeof in;
    fd_ = socket(six ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0 || bind(fd_, bound, length) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, bound, &length) != 0)
      return;
    port_ = ntohs(six ? in6.sin6_port : in.sin_port);
  }
  ~HeldPort() {
    if (fd_ >= 0) close(fd_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  // The port held; 0 where this machine has no such address.
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

bool machineHasIpv6() {
  return HeldPort("::1", 0).port() != 0;
}

// The loopback addresses this machine has.
std::vector<std::string> loopbacks() {
  if (machineHasIpv6()) return {"127.0.0.1", "::1"};
  return {"127.0.0.1"};
}

std::optional<std::string> pageAt(const std::string& address, int port, const std::string& path) {
  httplib::Client client(address, port);
  client.set_url_encode(false);  // the path goes as written, malformed or not
  const auto r = client.Get(path.c_str());
  if (!r) return std::nullopt;
  return std::to_string(r->status) + " " + r->body;
}

HallServer siteAlone(const SiteFixture& files, const std::string& listen,
                     const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{"--site", files.site.string(), "--no-board"};
  args.insert(args.end(), more.begin(), more.end());
  return HallServer("sqlite:/nonexistent/never-opened.sqlite", args, listen);
}

TEST(HallSiteAlone, LocalhostReachesTheSiteOverEachLoopbackAndNothingPastIt) {
  if (!machineHasIpv6()) std::cout << "this machine has no ::1: 127.0.0.1 alone is tried\n";
  SiteFixture files;
  const HallServer hall = siteAlone(files, "localhost:0");
  ASSERT_NE(hall.port(), 0);
  struct Case {
    std::string path;
    std::string answer;  // status and body
  };
  const std::vector<Case> cases = {
      {"/", "200 <title>page</title>"},
      {"/games/", "200 games"},
      {"/out.txt", "404 no such page\n"},        // a link out of the site
      {"/up/secret.txt", "404 no such page\n"},  // a folder's link out of it
      {"/pipe.js", "404 no such page\n"},        // no regular file
      {"/%zz", "400 no such path\n"},            // a % with no hex digits
      {"/%2e%2e/secret.txt", "400 no such path\n"},
      {"/games/..%2f..%2fsecret.txt", "400 no such path\n"},
      {"/a%00.js", "400 no such path\n"},
      {"/" + std::string(2000, 'a'), "400 no such path\n"},
  };
  for (const std::string& address : loopbacks()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(address + " " + c.path.substr(0, 40));
      EXPECT_EQ(pageAt(address, hall.port(), c.path), c.answer);
    }
  }
  EXPECT_EQ(pageAt("localhost", hall.port(), "/caza.js"), "200 plain script")
      << "the server is still up after every malformed path";
}

TEST(HallSiteAlone, APortTakenOnEitherLoopbackGivesWayToTheNextFreeOne) {
  SiteFixture files;
  for (const std::string& address : loopbacks()) {
    SCOPED_TRACE("held on " + address);
    const HeldPort held(address, 0);
    ASSERT_NE(held.port(), 0);
    const std::string asked = "localhost:" + std::to_string(held.port());
    const HallServer hall = siteAlone(files, asked, {"--next-free-port"});
    EXPECT_GT(hall.port(), held.port());
    for (const std::string& each : loopbacks())
      EXPECT_EQ(pageAt(each, hall.port(), "/"), "200 <title>page</title>") << each;

    const auto refused =
        runHall({"serve", "--site", files.site.string(), "--no-board", "--listen", asked});
    EXPECT_EQ(refused.exitStatus, 1) << "without --next-free-port a taken port is an error";
    EXPECT_NE(refused.output.find("cannot listen on " + asked), std::string::npos)
        << refused.output;
  }
}

}  // namespace
