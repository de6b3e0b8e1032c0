// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall-bench: the hall under load, as a measure rather than a test. It sends thousands
// of distinct championships from many clients while others read the board, and prints the
// entries verified a second, the answers' times, the server's peak memory, and whether
// anything was lost.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "hall/bench/bench_command_line.h"
#include "hall/bench/board_timing.h"
#include "hall/bench/distinct_championships.h"
#include "hall/bench/hall_load.h"
#include "hall/bench/nothing_lost.h"
#include "hall/bench/process_figures.h"
#include "hall/tests/hall_server.h"
#include "hall/tests/load_fixture.h"
#include "hall/tests/postgres_cluster.h"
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
    // The callers see only the URL and end with 1 where it is empty, so the reason has to be told
    // here.
    if (!skipped.empty()) std::cerr << "caza-hall-bench: " << skipped << "\n";
    return url;
  }
  // Anything but the two kinds passes through unchanged as a --db URL.
  return o.store;
}

// A hall of its own, its log (a line for each request) in a file rather than on the
// terminal.
std::unique_ptr<testing_support::HallServer> startHall(const bench::BenchOptions& o,
                                                       const std::string& store,
                                                       const std::string& listen = "127.0.0.1:0") {
  // Opened to append, so that a hall started again after the kill adds to the first one's log.
  // load() removes the file before the first start.
  const int log = open(o.serverLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The hall's process takes standard error as it stands when it starts, so descriptor 2 points at
  // the log only while the HallServer is made. The copy kept here is what brings the terminal
  // back.
  const int terminal = dup(STDERR_FILENO);
  dup2(log, STDERR_FILENO);
  auto hall = std::make_unique<testing_support::HallServer>(
      store,
      std::vector<std::string>{"--workers", std::to_string(o.workers), "--submissions-per-minute",
                               "0"},
      listen);
  // Put back before returning, so that the benchmark's own messages reach the terminal again. The
  // two spare descriptors are then closed, as a restart comes through here a second time.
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
  // No port given means 80, HTTP's default.
  if (colon == std::string::npos) return bench::Address{rest, 80};
  return bench::Address{rest.substr(0, colon), std::stoi(rest.substr(colon + 1))};
}

// The fault the options ask for under the load, if any: the hall killed with SIGKILL and
// started again on the same store and port, or PostgreSQL stopped and started again.
bench::Fault faultOf(const bench::BenchOptions& o, const std::string& store,
                     std::unique_ptr<testing_support::HallServer>& hall) {
  // Tested first, so where both faults are asked for only the kill happens. The action holds `o`
  // and `hall` by reference: both must outlive the load, and load() must see the new hall in its
  // own pointer.
  if (o.killAfter > 0) {
    return {static_cast<size_t>(o.killAfter), [&o, &hall, store] {
              // Read before the kill and asked for again below, because the clients go on sending
              // to the address they were given at the start.
              const int port = hall->port();
              hall->killAtOnce();
              std::cout << "killed the hall with SIGKILL; started again on the same store"
                        << std::endl;
              // The new hall is made first, and only then does the assignment destroy the old
              // object, whose process is already dead.
              hall = startHall(o, store, "127.0.0.1:" + std::to_string(port));
            }};
  }
  if (o.stopPostgresqlAfter > 0) {
    return {static_cast<size_t>(o.stopPostgresqlAfter), [&o] {
              testing_support::PostgresCluster* cluster =
                  testing_support::PostgresCluster::shared();
              cluster->stop();
              std::cout << "stopped PostgreSQL for " << o.downSeconds << " s" << std::endl;
              // PostgreSQL stays down for as long as this thread sleeps; the action returns only
              // after the start has been tried.
              std::this_thread::sleep_for(std::chrono::duration<double>(o.downSeconds));
              if (!cluster->start()) std::cout << "PostgreSQL did not start again" << std::endl;
            }};
  }
  return {};
}

// The rates count the entries answered, not the recordings sent: 2000 answered in 40 s by 2
// workers are 50 a second and 25 a worker. `hall` is null under --url, and the figures that need
// its process are then left out.
void printFigures(const bench::BenchOptions& o, const bench::LoadRun& run,
                  const bench::Reckoning& reckoning, double processor,
                  const testing_support::HallServer* hall) {
  std::vector<double> submissionSeconds;
  for (const bench::Submission& s : run.submissions) submissionSeconds.push_back(s.seconds);
  const double perSecond = static_cast<double>(reckoning.answered) / run.seconds;
  std::cout << std::fixed << std::setprecision(1);
  std::cout << run.submissions.size() << " championships from " << o.clients << " clients, "
            << o.readers << " reading the board, in " << run.seconds << " s\n";
  std::cout << "verified entries: " << perSecond << " a second, " << perSecond / o.workers
            << " a worker";
  // A hall started again has not the first one's processor time.
  if (hall && processor > 0)
    std::cout << "; " << static_cast<double>(reckoning.answered) / processor
              << " a second of the server's processor time (" << processor << " s in all)";
  std::cout << "\nsubmission: p50 " << bench::millisecondsAt(submissionSeconds, 0.5) << " ms, p99 "
            << bench::millisecondsAt(submissionSeconds, 0.99) << " ms; " << run.busyAnswers
            << " answers 503 (sent again), " << run.unanswered << " unanswered (sent again)\n";
  std::cout << "board read: p50 " << bench::millisecondsAt(run.boardSeconds, 0.5) << " ms, p99 "
            << bench::millisecondsAt(run.boardSeconds, 0.99) << " ms; " << run.boardSeconds.size()
            << " reads, " << run.boardFaults << " not answered 200\n";
  // The pid is asked for now, so after a kill this is the peak of the second hall alone.
  if (hall)
    std::cout << "server's peak memory (VmHWM): " << bench::peakMemoryKiB(hall->pid()) / 1024
              << " MiB\n";
}

// Gets the recordings, starts a hall or takes the one given, sends everything, and only then
// reckons what was kept. It returns 0 where nothing is amiss, 2 for a malformed --url, and 1 where
// the run could not be set up or found faults.
int load(const bench::BenchOptions& o) {
  const std::vector<std::string> recordings =
      bench::distinctChampionships(o.championships, o.cache, o.jobs);
  if (recordings.empty()) return 1;

  std::unique_ptr<testing_support::HallServer> hall;
  bench::Address address;
  std::string store;
  if (!o.url.empty()) {
    const auto given = addressOf(o.url);
    if (!given) {
      std::cerr << "caza-hall-bench: --url is http://HOST:PORT\n";
      return 2;
    }
    address = *given;
  } else {
    store = storeUrl(o);
    if (store.empty()) return 1;
    // startHall() appends, so an earlier run's log would otherwise stay in front of this one's.
    std::filesystem::remove(o.serverLog);
    hall = startHall(o, store);
    // The hall was asked to listen on port 0, which lets the system choose one; a port still 0
    // here means there is no hall to send to.
    if (hall->port() == 0) return 1;
    address = {"127.0.0.1", hall->port()};
    std::cout << "caza-hall serve --workers " << o.workers << " --db " << o.store << ", its log in "
              << o.serverLog.string() << std::endl;
  }
  // Under --url there is no process to kill and no store known here, so the options for faults
  // have no effect.
  const bench::Fault fault = hall ? faultOf(o, store, hall) : bench::Fault{};
  // Kept to tell later whether the fault has put another process in this one's place.
  const pid_t first = hall ? hall->pid() : 0;
  const double processorBefore = hall ? bench::processorSeconds(first) : 0;
  const bench::LoadRun run = bench::sendAll(address, recordings, o.clients, o.readers, fault);
  // Taken before reckon(), whose reads would add to the hall's processor time. A hall started
  // again has another pid, and the 0 then makes printFigures() leave the figure out.
  const double processor =
      hall && hall->pid() == first ? bench::processorSeconds(first) - processorBefore : 0;
  const bench::Reckoning reckoning = bench::reckon(address, run.submissions);
  printFigures(o, run, reckoning, processor, hall.get());

  const auto takenBefore =
      std::count_if(run.submissions.begin(), run.submissions.end(),
                    [](const bench::Submission& s) { return s.status == 200; });
  std::cout << "nothing lost: " << reckoning.answered << " entries answered (201, or 200 sent "
            << "again after no answer: " << takenBefore << "), " << reckoning.stored << " stored; ";
  std::vector<std::string> faults = reckoning.faults;
  // `store` is empty under --url; only a store of the benchmark's own can be opened and searched
  // for half entries.
  if (!store.empty()) {
    if (const std::string half = testing_support::halfEntries(store); !half.empty())
      faults.push_back("the store holds half entries: " + half);
  }
  if (faults.empty()) {
    std::cout << "every one read back as answered, no half entry in the store\n";
    return 0;
  }
  std::cout << faults.size() << " faults:\n";
  // Lists 20 at most, so that a run gone badly wrong does not flood the terminal; the number
  // printed above counts them all.
  for (size_t i = 0; i < faults.size() && i < 20; ++i) std::cout << "  " << faults[i] << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions o;
  // Tests for a value, not for its being nonzero: --help gives 0 and must end the program too.
  if (auto status = bench::readBenchCommandLine(argc, argv, o)) return *status;
  std::cout << std::unitbuf;  // each figure as it comes, where the run is cut short
  // The large board replaces the load altogether, so the options for clients, readers and faults
  // play no part in it.
  if (o.largeBoard > 0) {
    const std::string store = storeUrl(o);
    return store.empty() ? 1 : bench::timeLargeBoard(store, o.largeBoard);
  }
  return load(o);
}
