// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall: takes recordings over HTTP, replays each one as the game would, and ranks the
// scores its replays reach; hides and shows entries, exports and imports the store.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "frame/screens.h"
#include "hall/command_line.h"
#include "hall/cors.h"
#include "hall/data_folder.h"
#include "hall/guarded_server.h"
#include "hall/http_api.h"
#include "hall/listen_addresses.h"
#include "hall/open_files.h"
#include "hall/replay_pool.h"
#include "hall/request_log.h"
#include "hall/site_routes.h"
#include "hall/store.h"
#include "hall/store_transfer.h"
#include "host/machine/data_directory.h"

namespace {

// What a request may hold and how long it may take: a recording of a championship is some
// 100 KB; each line of the headers is bounded by the library's own 8 KB, all of them by
// 64 KB. A request has the read timeout for its first bytes and a second more for each
// further 16 KB, so that a client dribbling its request holds its thread no longer.
constexpr size_t maxBodyBytes = 1024 * 1024;
constexpr time_t ioTimeoutSeconds = 10;
constexpr hall::RequestPace requestPace{std::chrono::seconds(ioTimeoutSeconds), 16 * 1024,
                                        64 * 1024, maxBodyBytes + 64 * 1024};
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

// The store the options name, or a line said why not (its password masked).
std::unique_ptr<hall::Store> openNamedStore(const hall::ServeOptions& o) {
  const std::string url = storeUrl(o);
  if (url.empty()) {
    failWith("no data folder for the store: name one with --db sqlite:PATH");
    return nullptr;
  }
  try {
    return hall::openStore(url);
  } catch (const hall::StoreUnavailable& e) {
    failWith(hall::maskedStoreUrl(url) + ": " + e.what());
  } catch (const std::exception& e) {
    failWith(e.what());
  }
  return nullptr;
}

// The data files' folder, or empty having said why the files do not load.
std::filesystem::path loadedDataDirectory(const hall::ServeOptions& o) {
  const std::filesystem::path dataDir = host::findDataDirectory(o.data);
  host::Machine machine;
  machine.setDataDirectory(dataDir);
  if (auto error = game::loadDataFiles(machine)) {
    failWith(*error);
    return {};
  }
  return dataDir;
}

hall::ReplayLimits replayLimits(const hall::ServeOptions& o) {
  return {hall::unitsInHours(o.gameHours),
          std::chrono::milliseconds(static_cast<int64_t>(o.replaySeconds * 1000))};
}

// One server for each address the options' host stands for, each with the same bounds
// and, once `route` has given them theirs, the same routes.
using Servers = std::vector<std::unique_ptr<hall::GuardedServer>>;
Servers serversFor(const hall::ServeOptions& o) {
  Servers servers;
  for (size_t i = 0; i < hall::listenAddresses(o.host).size(); ++i) {
    auto& server = *servers.emplace_back(std::make_unique<hall::GuardedServer>(requestPace));
    server.set_payload_max_length(maxBodyBytes);
    server.set_read_timeout(ioTimeoutSeconds, 0);
    server.set_write_timeout(ioTimeoutSeconds, 0);
    server.set_keep_alive_max_count(keepAliveRequests);
    server.set_keep_alive_timeout(keepAliveSeconds);
    // The library's own default shares a port with any other program asking the same, so
    // a second server would take a port the first holds: this one takes a free port alone.
    server.set_socket_options([](int sock) {
      const int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // An answer's headers and its body go in writes apart: with Nagle's wait, the body's
    // first segment would wait for the client's delayed acknowledgement, some 40 ms each.
    server.set_tcp_nodelay(true);
    hall::logRequests(server);
  }
  return servers;
}

// Listens where the options say, on every address with one port, and serves until SIGINT
// or SIGTERM.
int listenAndServe(Servers& servers, const hall::ServeOptions& o) {
  const std::vector<std::string> addresses = hall::listenAddresses(o.host);
  const std::string asked = o.host + ":" + std::to_string(o.port);
  const std::optional<int> port = hall::freePortOn(addresses, o.port, o.nextFreePort);
  if (!port) return failWith("cannot listen on " + asked);
  for (size_t i = 0; i < servers.size(); ++i) {
    // Another program may have taken the port since it was found free.
    if (!servers[i]->bind_to_port(addresses[i], *port))
      return failWith("cannot listen on " + hall::urlHost(addresses[i]) + ":" +
                      std::to_string(*port));
    servers[i]->deepenBacklog(SOMAXCONN);
  }
  std::cout << "caza-hall: listening on http://" << hall::urlHost(o.host) << ":" << *port << "/"
            << std::endl;

  const sigset_t signals = stopSignals();
  std::thread stopper([&servers, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    for (auto& server : servers) server->stop();
  });
  std::vector<std::thread> others;
  std::atomic<bool> served = true;
  for (size_t i = 1; i < servers.size(); ++i)
    others.emplace_back([&served, &server = *servers[i]] {
      if (!server.listen_after_bind()) served = false;
    });
  if (!servers[0]->listen_after_bind()) served = false;
  // Whatever ended the serving, the stopper is let go of, and the other servers with it.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  for (std::thread& other : others) other.join();
  return served ? 0 : 1;
}

std::optional<hall::SiteFolder> siteOf(const hall::ServeOptions& o) {
  if (!o.site) return std::nullopt;
  return hall::SiteFolder(*o.site);
}

// At most `o.maxConnections` connections held at once by `threads`, fewer where the
// open-files limit leaves no room for them beside what the hall opens itself: each thread
// may hold files of the store's and each replay the data files.
void holdConnections(Servers& servers, const hall::ServeOptions& o, size_t threads,
                     size_t workers) {
  const size_t spare = 32 + 4 * (threads + workers);
  const size_t held = hall::connectionsWithinFileLimit(o.maxConnections, spare);
  if (held < o.maxConnections)
    std::cerr << "caza-hall: holding at most " << held
              << " connections at once: the open-files limit (ulimit -n) leaves no more"
              << std::endl;
  for (auto& server : servers) server->holdConnections(threads, held);
}

int serve(const hall::ServeOptions& o) {
  std::optional<hall::SiteFolder> site;
  try {
    site = siteOf(o);
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
  const sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  Servers servers = serversFor(o);
  if (o.noBoard) {
    // The page alone, as a plain site: no store, no replays.
    for (auto& server : servers) hall::routeSite(*server, *site, "/");
    holdConnections(servers, o, CPPHTTPLIB_THREAD_POOL_COUNT, 0);
    return listenAndServe(servers, o);
  }
  const std::filesystem::path dataDir = loadedDataDirectory(o);
  if (dataDir.empty()) return 1;
  const std::unique_ptr<hall::Store> store = openNamedStore(o);
  if (!store) return 1;

  const unsigned workers =
      o.workers ? o.workers : std::max(1u, std::thread::hardware_concurrency());
  hall::ReplayPool pool(workers, 4 * size_t{workers});
  hall::RateLimit rateLimit(o.submissionsPerMinute);
  hall::Metrics metrics;
  hall::SubmissionDesk desk{*store, pool, rateLimit, dataDir, replayLimits(o), metrics};

  // A connection kept alive holds its thread, and a submission's waits for its replay: with
  // fewer threads than clients, those past them waited behind the others (64 clients on 10
  // threads: a submission's 99th percentile 12.6 s, the board's as long on PostgreSQL).
  // Threads are cheap beside that; the workers alone bound the replays.
  const size_t requestThreads = std::max<size_t>(64, 2 * size_t{workers} + 4);
  holdConnections(servers, o, requestThreads, workers);
  for (auto& server : servers) {
    hall::routeApi(*server, desk, site ? "/play/" : "");
    if (site) hall::routeSite(*server, *site, "/play/");
    if (!o.allowOrigins.empty()) hall::allowOrigins(*server, o.allowOrigins);
  }
  return listenAndServe(servers, o);
}

int moderate(const hall::ServeOptions& o, bool hidden) {
  const std::unique_ptr<hall::Store> store = openNamedStore(o);
  if (!store) return 1;
  try {
    if (!store->setHidden(o.entryId, hidden))
      return failWith("no entry " + std::to_string(o.entryId));
  } catch (const hall::StoreUnavailable& e) {
    return failWith(e.what());
  }
  std::cout << "caza-hall: entry " << o.entryId << (hidden ? " hidden" : " shown") << std::endl;
  return 0;
}

int exportTo(const hall::ServeOptions& o) {
  const std::unique_ptr<hall::Store> store = openNamedStore(o);
  if (!store) return 1;
  try {
    const int64_t count = hall::exportStore(*store, o.folder);
    std::cout << "caza-hall: " << count << " entries written to " << o.folder.string() << std::endl;
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
  return 0;
}

int importFrom(const hall::ServeOptions& o) {
  const std::filesystem::path dataDir = loadedDataDirectory(o);
  if (dataDir.empty()) return 1;
  const std::unique_ptr<hall::Store> store = openNamedStore(o);
  if (!store) return 1;
  try {
    if (hall::importStore(*store, o.folder, dataDir, replayLimits(o), std::cerr)) return 0;
    return failWith("the import differs from the export, as said above");
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Past a limit on the size of its files (ulimit -f, systemd's LimitFSIZE=) a write would
  // end the hall with SIGXFSZ: it fails instead (EFBIG), and the store answers 503 as it
  // does when the disk is full.
  signal(SIGXFSZ, SIG_IGN);
  hall::ServeOptions options;
  if (auto status = hall::readHallCommandLine(argc, argv, options)) return *status;
  switch (options.command) {
    case hall::HallCommand::Serve:
      return serve(options);
    case hall::HallCommand::Hide:
      return moderate(options, true);
    case hall::HallCommand::Unhide:
      return moderate(options, false);
    case hall::HallCommand::Export:
      return exportTo(options);
    case hall::HallCommand::Import:
      return importFrom(options);
  }
  return 1;
}
