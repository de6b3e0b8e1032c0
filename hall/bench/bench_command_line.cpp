// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/bench/bench_command_line.h"

#include <CLI/CLI.hpp>

namespace bench {

// Binds each option to a field of `o`, so that an option not given leaves the default of
// BenchOptions in place. An empty result means go on; a value is the status to end with, and 0 is
// one of those.
std::optional<int> readBenchCommandLine(int argc, char** argv, BenchOptions& o) {
  CLI::App app{"caza-hall-bench: the hall under a load of distinct championships",
               "caza-hall-bench"};
  app.add_option("--store", o.store,
                 "sqlite or postgresql (a store of its own, made fresh), or a --db URL");
  app.add_option("--url", o.url,
                 "A hall already serving (http://HOST:PORT) instead of one of its own");
  app.add_option("--championships", o.championships, "Recordings sent (default 2000)")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--clients", o.clients, "Clients sending at once (default 64)")
      ->check(CLI::Range(1, 10000));
  app.add_option("--readers", o.readers, "Clients reading the board meanwhile (default 4)")
      ->check(CLI::Range(0, 10000));
  // The bounds are unsigned because the field is. The lower bound also keeps printFigures() from
  // dividing by no workers.
  app.add_option("--workers", o.workers, "The hall's replay workers (default 2)")
      ->check(CLI::Range(1u, 1024u));
  app.add_option("--jobs", o.jobs, "Championships made at once (default 3)")
      ->check(CLI::Range(1, 1024));
  app.add_option("--cache", o.cache, "Where the championships are kept between runs");
  app.add_option("--server-log", o.serverLog, "Where the hall's own log goes");
  // A check runs only on a value that was given, so the default 0 passes and goes on meaning that
  // the load is to run.
  app.add_option("--large-board", o.largeBoard,
                 "Instead: fill a store with this many entries by SQL and time the board")
      ->check(CLI::Range(int64_t{1}, int64_t{100000000}));
  app.add_option("--kill-after", o.killAfter,
                 "Kill the hall with SIGKILL once this many are answered, and start it again")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--stop-postgresql-after", o.stopPostgresqlAfter,
                 "Stop the PostgreSQL of --store postgresql once this many are answered")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--down-seconds", o.downSeconds, "How long PostgreSQL stays stopped (default 2)")
      ->check(CLI::Range(0.0, 3600.0));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help too. exit() prints the help or the error and returns 0 for the help,
    // another status for a wrong command line, so the caller must ask whether there is a value,
    // not whether it is zero.
    return app.exit(e);
  }
  return std::nullopt;
}

}  // namespace bench
