// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall: takes recordings over HTTP, replays each one as the game would, and ranks the
// scores its replays reach.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "frame/screens.h"
#include "hall/command_line.h"
#include "hall/data_folder.h"
#include "hall/http_api.h"
#include "hall/replay_pool.h"
#include "hall/store.h"
#include "host/machine/data_directory.h"

namespace {

// What a request may hold and how long it may take: a recording of a championship is some
// 100 KB; the headers are bounded by the library's own 8 KB.
constexpr size_t maxBodyBytes = 1024 * 1024;
constexpr time_t ioTimeoutSeconds = 10;
constexpr size_t keepAliveRequests = 100;
constexpr time_t keepAliveSeconds = 5;

int failWith(const std::string& line) {
  std::cerr << "caza-hall: " << line << "\n";
  return 1;
}

// The store's file: the one named, or the default one in a folder made for it.
std::string storeUrl(const hall::ServeOptions& o) {
  if (o.db) return *o.db;
  const std::filesystem::path file = hall::defaultStoreFile();
  if (file.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return "sqlite:" + file.string();
}

// SIGINT and SIGTERM stop the server; they are blocked in every thread and taken by one.
sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

int serve(const hall::ServeOptions& o) {
  const std::filesystem::path dataDir = host::findDataDirectory(o.data);
  {
    host::Machine machine;
    machine.setDataDirectory(dataDir);
    if (auto error = game::loadDataFiles(machine)) return failWith(*error);
  }
  const std::string url = storeUrl(o);
  if (url.empty()) return failWith("no data folder for the store: name one with --db sqlite:PATH");
  std::unique_ptr<hall::Store> store;
  try {
    store = hall::openStore(url);
  } catch (const hall::StoreUnavailable& e) {
    return failWith(hall::maskedStoreUrl(url) + ": " + e.what());
  } catch (const std::exception& e) {
    return failWith(e.what());
  }

  const sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const unsigned workers =
      o.workers ? o.workers : std::max(1u, std::thread::hardware_concurrency());
  hall::ReplayPool pool(workers, 4 * size_t{workers});
  hall::RateLimit rateLimit(o.submissionsPerMinute);
  hall::SubmissionDesk desk{
      *store,
      pool,
      rateLimit,
      dataDir,
      {hall::unitsInHours(o.gameHours),
       std::chrono::milliseconds(static_cast<int64_t>(o.replaySeconds * 1000))}};

  httplib::Server server;
  // Requests wait for their replays: enough threads that the board is read meanwhile.
  const size_t requestThreads = std::max<size_t>(8, 2 * size_t{workers} + 4);
  server.new_task_queue = [requestThreads] { return new httplib::ThreadPool(requestThreads); };
  server.set_payload_max_length(maxBodyBytes);
  server.set_read_timeout(ioTimeoutSeconds, 0);
  server.set_write_timeout(ioTimeoutSeconds, 0);
  server.set_keep_alive_max_count(keepAliveRequests);
  server.set_keep_alive_timeout(keepAliveSeconds);
  hall::routeApi(server, desk);

  const int port = o.port == 0 ? server.bind_to_any_port(o.host) : o.port;
  if (port < 0 || (o.port != 0 && !server.bind_to_port(o.host, port)))
    return failWith("cannot listen on " + o.host + ":" + std::to_string(o.port));
  std::cout << "caza-hall: listening on http://" << o.host << ":" << port << std::endl;

  std::thread stopper([&server, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
  const bool served = server.listen_after_bind();
  // Whatever ended the serving, the stopper is let go of.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  hall::ServeOptions options;
  if (auto status = hall::readHallCommandLine(argc, argv, options)) return *status;
  return serve(options);
}
