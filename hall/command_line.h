// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall's command line, read into one struct. Only this file of the hall sees the
// command-line library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// What caza-hall is asked to do.
enum class HallCommand { Serve, Hide, Unhide, Export, Import };

struct ServeOptions {
  HallCommand command = HallCommand::Serve;
  int64_t entryId = 0;             // hide, unhide
  std::filesystem::path folder;    // export, import
  std::string host = "127.0.0.1";  // only this machine; "localhost": both its loopbacks
  int port = 8090;                 // 0: one the system chooses, said on standard output
  bool nextFreePort = false;       // a busy port gives way to the first free one after it
  std::optional<std::string> db;   // sqlite:PATH; by default in the user's data folder
  unsigned workers = 0;            // 0: one for each core
  size_t maxConnections = 256;     // held at once, served or waiting; 503 past them
  std::optional<std::filesystem::path> data;
  double gameHours = 3;
  double replaySeconds = 10;
  int submissionsPerMinute = 30;              // for each address; 0: no limit
  std::optional<std::filesystem::path> site;  // the built page, served under /play/
  bool noBoard = false;                       // the site alone, at /
  std::vector<std::string> allowOrigins;      // origins the API answers through CORS
};

// Reads `caza-hall serve|hide|unhide|export|import ...`. Where the program ends here (the help, a
// wrong command line, each printed), the status to end with.
std::optional<int> readHallCommandLine(int argc, char** argv, ServeOptions& options);

}  // namespace hall
