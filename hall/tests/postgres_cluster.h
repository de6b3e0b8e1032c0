// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL server of the tests' own: initdb into a temporary folder, the server on a
// free port of 127.0.0.1 with its socket in that folder, run as `nobody` when the tests
// run as root (PostgreSQL refuses root). It dies with the test process whatever happens
// (the parent's death stops it at once), and its folder is removed at the end.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PostgresCluster {
 public:
  // Where PostgreSQL's programs are (/usr/lib/postgresql/*/bin), or why there are none.
  struct Found {
    std::filesystem::path bin;
    std::string missing;
  };
  static Found find();

  // The cluster every test of this process shares, made at the first call. Fails the
  // test (ADD_FAILURE) where it cannot start; nullptr then.
  static PostgresCluster* shared();

  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // A database made fresh for one test: postgresql://postgres@127.0.0.1:PORT/NAME.
  std::string freshDatabase();
  // Runs `sql` on the database of `url` (one of freshDatabase's); whether it did.
  bool sql(const std::string& url, const std::string& sql) const;
  // The server stopped (a fast shutdown) and started again on the same port and folder.
  void stop();
  bool start();

 private:
  explicit PostgresCluster(std::filesystem::path bin);
  // Runs one of PostgreSQL's programs (as the cluster's user) to its end; its status.
  int run(const std::string& program, const std::vector<std::string>& args) const;

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  int port_ = 0;
  pid_t server_ = -1;
  int databases_ = 0;
};

}  // namespace testing_support
