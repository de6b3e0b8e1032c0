// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/tests/hall_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "hall/tests/postgres_cluster.h"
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

// Starts `caza-hall ARGS...` with its standard output (and its standard error too where
// `withErrors`) into a pipe, whose end to read is put in `output`.
pid_t startHall(const std::vector<std::string>& args, bool withErrors, int& output) {
  std::vector<std::string> argv{CAZA_HALL};
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (withErrors) dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  close(out[1]);
  output = out[0];
  return pid;
}

}  // namespace

bool runSql(const std::string& url, const std::string& sql) {
  if (url.starts_with("sqlite:")) {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(url.substr(7).c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
  }
  const PostgresCluster* cluster = PostgresCluster::shared();
  return cluster && cluster->sql(url, sql);
}

std::string testRecording(const std::string& name) {
  return slurp(std::filesystem::path(CAZA_SOURCE_DIR) / "tests" / "recordings" / name);
}

HallRun runHall(const std::vector<std::string>& args) {
  int output = -1;
  const pid_t pid = startHall(args, true, output);
  HallRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<size_t>(n));
  close(output);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = exitStatusOf(status);
  return run;
}

std::string freshStore(StoreKind kind, std::string& skipped) {
  if (kind == StoreKind::Sqlite) return "sqlite:" + (scratchDir("hall") / "hall.sqlite").string();
#ifndef CAZA_HALL_POSTGRESQL
  skipped = "this caza-hall is built without PostgreSQL (libpqxx is missing)";
  return {};
#else
  if (const auto found = PostgresCluster::find(); !found.missing.empty()) {
    skipped = found.missing;
    return {};
  }
  PostgresCluster* cluster = PostgresCluster::shared();
  return cluster ? cluster->freshDatabase() : std::string();
#endif
}

std::string storeKindName(StoreKind kind) {
  return kind == StoreKind::Sqlite ? "Sqlite" : "Postgresql";
}

SiteFixture::SiteFixture() : root(scratchDir("site")), site(root / "site") {
  std::filesystem::create_directories(site / "games");
  std::ofstream(site / "index.html") << "<title>page</title>";
  std::ofstream(site / "games" / "index.html") << "games";
  std::ofstream(site / "caza.js") << "plain script";
  std::ofstream(site / "caza.js.br") << "br copy";
  std::ofstream(site / "caza.js.gz") << "gz copy";
  std::ofstream(root / "secret.txt") << "outside";
  std::filesystem::create_symlink(root / "secret.txt", site / "out.txt");
  std::filesystem::create_directory_symlink(root, site / "up");
  mkfifo((site / "pipe.js").c_str(), 0644);
}

HallServer::HallServer(const std::string& store, const std::vector<std::string>& extraArgs,
                       const std::string& listen) {
  std::vector<std::string> args{"serve",  "--listen",         listen, "--db", store,
                                "--data", buildDir().string()};
  if (std::find(extraArgs.begin(), extraArgs.end(), "--workers") == extraArgs.end())
    args.insert(args.end(), {"--workers", "2"});
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = startHall(args, false, output_);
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

void HallServer::killAtOnce() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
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
