// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/postgres_cluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/run_caza.h"

namespace testing_support {
namespace {

constexpr const char* unprivilegedUser = "nobody";

// A port of 127.0.0.1 free now, found by binding to port 0.
int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// setpriv's arguments that run a program as `nobody` where the tests run as root, and make
// it die with its parent (signal: QUIT, PostgreSQL's immediate shutdown, which leaves no
// backend or shared memory behind).
std::vector<std::string> asClusterUser() {
  std::vector<std::string> args{"/usr/bin/setpriv", "--pdeathsig", "QUIT"};
  if (geteuid() == 0)
    args.insert(args.end(), {"--reuid", unprivilegedUser, "--regid", "nogroup", "--clear-groups"});
  return args;
}

// Starts `args` with its output in `log`.
pid_t spawn(std::vector<std::string> args, const std::filesystem::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    setenv("LC_ALL", "C", 1);
    // Where `nobody` may be: PostgreSQL's programs go back to their starting folder.
    if (chdir("/") != 0) _exit(127);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return exitStatusOf(status);
}

}  // namespace

PostgresCluster::Found PostgresCluster::find() {
  std::vector<std::filesystem::path> bins;
  std::error_code ec;
  for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    if (std::filesystem::exists(version.path() / "bin" / "initdb"))
      bins.push_back(version.path() / "bin");
  }
  // Debian keeps each version's programs apart; Fedora and Arch put them in /usr/bin.
  if (bins.empty() && std::filesystem::exists("/usr/bin/initdb") &&
      std::filesystem::exists("/usr/bin/postgres"))
    bins.push_back("/usr/bin");
  if (bins.empty())
    return {{}, "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)"};
  if (!std::filesystem::exists("/usr/bin/setpriv")) return {{}, "setpriv is not installed"};
  if (geteuid() == 0 && !getpwnam(unprivilegedUser))
    return {{}, std::string("no user ") + unprivilegedUser + " to run PostgreSQL as"};
  // The newest version where several are installed.
  return {*std::max_element(bins.begin(), bins.end()), ""};
}

PostgresCluster* PostgresCluster::shared() {
  static const std::unique_ptr<PostgresCluster> cluster = [] {
    std::unique_ptr<PostgresCluster> made(new PostgresCluster(find().bin));
    return made->start() ? std::move(made) : nullptr;
  }();
  if (!cluster) ADD_FAILURE() << "the tests' PostgreSQL did not start";
  return cluster.get();
}

PostgresCluster::PostgresCluster(std::filesystem::path bin) : bin_(std::move(bin)) {
  // Outside the build folder, whose parents `nobody` may not enter; run as root, in /tmp
  // itself, for a TMPDIR may be inside it too (the package tests' is).
  const std::filesystem::path temporary =
      geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
  std::string folder = (temporary / "caza-hall-pg-XXXXXX").string();
  if (!mkdtemp(folder.data())) return;
  folder_ = folder;
  if (geteuid() == 0) {
    const passwd* user = getpwnam(unprivilegedUser);
    if (user == nullptr || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) return;
  }
  const int status = run("initdb", {"-D", (folder_ / "data").string(), "-U", "postgres",
                                    "--auth=trust", "-E", "UTF8", "--no-sync"});
  if (status != 0)
    ADD_FAILURE() << "initdb ended with " << status << ":\n" << slurp(folder_ / "log");
}

PostgresCluster::~PostgresCluster() {
  stop();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

int PostgresCluster::run(const std::string& program, const std::vector<std::string>& args) const {
  std::vector<std::string> command = asClusterUser();
  command.push_back((bin_ / program).string());
  command.insert(command.end(), args.begin(), args.end());
  return waitFor(spawn(command, folder_ / "log"));
}

bool PostgresCluster::start() {
  if (folder_.empty()) return false;
  if (port_ == 0) port_ = freePort();
  std::vector<std::string> command = asClusterUser();
  command.insert(command.end(), {(bin_ / "postgres").string(), "-D", (folder_ / "data").string(),
                                 "-p", std::to_string(port_), "-k", folder_.string(), "-c",
                                 "listen_addresses=127.0.0.1", "-c", "fsync=off"});
  server_ = spawn(command, folder_ / "log");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (run("pg_isready", {"-q", "-h", "127.0.0.1", "-p", std::to_string(port_)}) == 0) return true;
    int status = 0;
    if (waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ADD_FAILURE() << "PostgreSQL did not start:\n" << slurp(folder_ / "log");
  stop();
  return false;
}

void PostgresCluster::stop() {
  if (server_ <= 0) return;
  kill(server_, SIGINT);  // a fast shutdown: clients cut off, everything written
  waitFor(server_);
  server_ = -1;
}

std::string PostgresCluster::freshDatabase() {
  const std::string name = "hall" + std::to_string(++databases_);
  const int status =
      run("createdb", {"-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "postgres", name});
  if (status != 0)
    ADD_FAILURE() << "createdb ended with " << status << ":\n" << slurp(folder_ / "log");
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace testing_support

namespace testing_support {

bool PostgresCluster::sql(const std::string& url, const std::string& sql) const {
  return run("psql", {"-q", "-v", "ON_ERROR_STOP=1", "-d", url, "-c", sql}) == 0;
}

}  // namespace testing_support
