// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line: every option, its help and its checks, read into one
// struct. Only this part of the program sees the command-line library.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "host/present/look.h"
#include "host/present/settings.h"

namespace desktop {

struct Options {
  std::optional<std::filesystem::path> data;
  // The window's settings (and --save's), as the window takes them.
  host::Settings settings;
  std::optional<std::filesystem::path> saveDir;
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::filesystem::path out = ".";
  std::optional<std::filesystem::path> wav;
  bool printHash = false;
  int firstRound = 1;
  bool practice = false;  // --round given
  std::optional<std::filesystem::path> keymap;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  int speed = 1;
  // --hall-send: recordings sent to the hall by hand, with nothing played.
  std::vector<std::filesystem::path> hallSend;
  bool hallGiven = false;  // --hall given (a window run keeps it in the settings file)
  bool resume = false;     // go on with the championship a killed program kept
};

// Reads the command line into `options`. For a run in the window, `keptSettings` first reads
// the settings kept between runs into `options.settings`, which the command line then
// overrides. When the program ends here (the help, the version, or a command line that is
// wrong, each printed), the status to end with.
std::optional<int> readCommandLine(int argc, char** argv, Options& options,
                                   const std::function<void(host::Settings&)>& keptSettings = {});

}  // namespace desktop
