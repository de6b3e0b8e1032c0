// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall-bench: the hall under load, as a measure rather than a test. It sends thousands
// of distinct championships from many clients while others read the board, and prints the
// entries verified a second, the answers' times, the server's peak memory, and whether
// anything was lost.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>

#include "hall/bench/bench_command_line.h"
#include "hall/bench/board_timing.h"
#include "hall/bench/distinct_championships.h"
#include "hall/bench/hall_load.h"
#include "hall/bench/nothing_lost.h"
#include "hall/bench/process_figures.h"
#include "hall/tests/hall_server.h"
#include "tests/run_caza.h"

namespace {

// The --db URL the options name, a fresh store where they name its kind alone.
std::string storeUrl(const bench::BenchOptions& o) {
  if (o.store == "sqlite")
    return "sqlite:" + (testing_support::scratchDir("bench") / "hall.sqlite").string();
  if (o.store == "postgresql") {
    std::string skipped;
    const std::string url =
        testing_support::freshStore(testing_support::StoreKind::Postgresql, skipped);
    if (!skipped.empty()) std::cerr << "caza-hall-bench: " << skipped << "\n";
    return url;
  }
  return o.store;
}

// A hall of its own, its log (a line for each request) in a file rather than on the
// terminal.
std::unique_ptr<testing_support::HallServer> startHall(const bench::BenchOptions& o,
                                                       const std::string& store) {
  const int log = open(o.serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int terminal = dup(STDERR_FILENO);
  dup2(log, STDERR_FILENO);
  auto hall = std::make_unique<testing_support::HallServer>(
      store, std::vector<std::string>{"--workers", std::to_string(o.workers),
                                      "--submissions-per-minute", "0"});
  dup2(terminal, STDERR_FILENO);
  close(terminal);
  close(log);
  return hall;
}

std::optional<bench::Address> addressOf(const std::string& url) {
  const std::string scheme = "http://";
  if (!url.starts_with(scheme)) return std::nullopt;
  const std::string rest = url.substr(scheme.size(), url.find('/', scheme.size()) - scheme.size());
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return bench::Address{rest, 80};
  return bench::Address{rest.substr(0, colon), std::stoi(rest.substr(colon + 1))};
}

int load(const bench::BenchOptions& o) {
  const std::vector<std::string> recordings =
      bench::distinctChampionships(o.championships, o.cache, o.jobs);
  if (recordings.empty()) return 1;

  std::unique_ptr<testing_support::HallServer> hall;
  bench::Address address;
  if (!o.url.empty()) {
    const auto given = addressOf(o.url);
    if (!given) {
      std::cerr << "caza-hall-bench: --url is http://HOST:PORT\n";
      return 2;
    }
    address = *given;
  } else {
    const std::string store = storeUrl(o);
    if (store.empty()) return 1;
    hall = startHall(o, store);
    if (hall->port() == 0) return 1;
    address = {"127.0.0.1", hall->port()};
    std::cout << "caza-hall serve --workers " << o.workers << " --db " << o.store << ", its log in "
              << o.serverLog.string() << std::endl;
  }
  const double processorBefore = hall ? bench::processorSeconds(hall->pid()) : 0;
  const bench::LoadRun run = bench::sendAll(address, recordings, o.clients, o.readers);
  const double processor = hall ? bench::processorSeconds(hall->pid()) - processorBefore : 0;
  const bench::Reckoning reckoning = bench::reckon(address, run.submissions);

  std::vector<double> submissionSeconds;
  for (const bench::Submission& s : run.submissions) submissionSeconds.push_back(s.seconds);
  const double perSecond = static_cast<double>(reckoning.answered) / run.seconds;
  std::cout << std::fixed << std::setprecision(1);
  std::cout << recordings.size() << " championships from " << o.clients << " clients, " << o.readers
            << " reading the board, in " << run.seconds << " s\n";
  std::cout << "verified entries: " << perSecond << " a second";
  if (!hall) std::cout << "\n";
  if (hall)
    std::cout << ", " << perSecond / o.workers << " a worker; "
              << static_cast<double>(reckoning.answered) / processor
              << " a second of the server's processor time (" << processor << " s in all)\n";
  std::cout << "submission: p50 " << bench::millisecondsAt(submissionSeconds, 0.5) << " ms, p99 "
            << bench::millisecondsAt(submissionSeconds, 0.99) << " ms; " << run.busyAnswers
            << " answers 503 (sent again), " << run.unanswered << " unanswered (sent again)\n";
  std::cout << "board read: p50 " << bench::millisecondsAt(run.boardSeconds, 0.5) << " ms, p99 "
            << bench::millisecondsAt(run.boardSeconds, 0.99) << " ms; " << run.boardSeconds.size()
            << " reads, " << run.boardFaults << " not answered 200\n";
  if (hall)
    std::cout << "server's peak memory (VmHWM): " << bench::peakMemoryKiB(hall->pid()) / 1024
              << " MiB\n";
  std::cout << "nothing lost: " << reckoning.answered << " entries answered 201, "
            << reckoning.stored << " stored; ";
  if (reckoning.faults.empty()) {
    std::cout << "every one read back as answered\n";
    return 0;
  }
  std::cout << reckoning.faults.size() << " faults:\n";
  for (size_t i = 0; i < reckoning.faults.size() && i < 20; ++i)
    std::cout << "  " << reckoning.faults[i] << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions o;
  if (auto status = bench::readBenchCommandLine(argc, argv, o)) return *status;
  std::cout << std::unitbuf;  // each figure as it comes, where the run is cut short
  if (o.largeBoard > 0) {
    const std::string store = storeUrl(o);
    return store.empty() ? 1 : bench::timeLargeBoard(store, o.largeBoard);
  }
  return load(o);
}
