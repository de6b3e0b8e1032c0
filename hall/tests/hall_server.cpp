// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/hall_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/run_caza.h"

namespace testing_support {
namespace {

// The first line the server writes: "caza-hall: listening on http://127.0.0.1:PORT".
std::string firstLine(int fd) {
  std::string line;
  char c = 0;
  while (line.size() < 200) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  return line;
}

}  // namespace

HallServer::HallServer(const std::filesystem::path& store,
                       const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args{CAZA_HALL,   "serve",
                                "--listen",  "127.0.0.1:0",
                                "--db",      "sqlite:" + store.string(),
                                "--data",    buildDir().string(),
                                "--workers", "2"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  output_ = out[0];
  const std::string line = firstLine(output_);
  const size_t colon = line.rfind(':');
  if (colon != std::string::npos && line.starts_with("caza-hall: listening on"))
    port_ = std::stoi(line.substr(colon + 1));
  if (port_ == 0) ADD_FAILURE() << "caza-hall did not start: " << line;
}

HallServer::~HallServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "caza-hall ended with " << status;
  }
  if (output_ >= 0) close(output_);
}

httplib::Client HallServer::client() const {
  httplib::Client c("127.0.0.1", port_);
  c.set_read_timeout(60, 0);
  return c;
}

httplib::Result HallServer::submit(const std::string& recording) const {
  return client().Post("/api/v1/entries", recording, "text/plain");
}

}  // namespace testing_support
