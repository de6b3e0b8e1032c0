// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall-bench's command line, read into one struct. Only this file of the benchmark
// sees the command-line library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct BenchOptions {
  std::string store = "sqlite";  // sqlite, postgresql (a server of its own), or a --db URL
  std::string url;               // a hall already serving: http://HOST:PORT
  int championships = 2000;
  int clients = 64;
  int readers = 4;
  unsigned workers = 2;
  int jobs = 3;
  std::filesystem::path cache = std::filesystem::path(CAZA_BUILD_DIR) / "hall-bench-championships";
  std::filesystem::path serverLog = std::filesystem::path(CAZA_BUILD_DIR) / "hall-bench-server.log";
  int64_t largeBoard = 0;       // instead of the load: a store filled with this many entries
  int killAfter = 0;            // answers before the hall is killed with SIGKILL (0: never)
  int stopPostgresqlAfter = 0;  // answers before PostgreSQL is stopped (0: never)
  double downSeconds = 2;       // how long it stays stopped
};

// Where the program ends here (the help, a wrong command line), the status to end with.
std::optional<int> readBenchCommandLine(int argc, char** argv, BenchOptions& options);

}  // namespace bench
