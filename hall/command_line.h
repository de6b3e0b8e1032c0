// SPDX-License-Identifier: GPL-3.0-or-later
// caza-hall's command line, read into one struct. Only this file of the hall sees the
// command-line library.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hall {

struct ServeOptions {
  std::string host = "127.0.0.1";  // only this machine, unless told otherwise
  int port = 8090;                 // 0: one the system chooses, said on standard output
  std::optional<std::string> db;   // sqlite:PATH; by default in the user's data folder
  unsigned workers = 0;            // 0: one for each core
  std::optional<std::filesystem::path> data;
  double gameHours = 3;
  double replaySeconds = 10;
  int submissionsPerMinute = 30;  // for each address; 0: no limit
};

// Reads `caza-hall serve ...`. Where the program ends here (the help, a wrong command line,
// each printed), the status to end with.
std::optional<int> readHallCommandLine(int argc, char** argv, ServeOptions& options);

}  // namespace hall
