// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program headless from a script, as a test bench: keys in, snapshots,
// state and sound out.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

struct Run {
  int exitStatus = -1;
  std::string errors;  // what the program wrote on standard error
  std::string output;  // and on standard output (runCazaInEnvironment only)
  std::filesystem::path out;

  std::string text(const std::string& snap) const;                // NAME.txt
  std::vector<std::string> rows(const std::string& snap) const;   // NAME.txt as 25 rows
  std::vector<std::string> attrs(const std::string& snap) const;  // NAME.attr as 25 rows
  nlohmann::json state(const std::string& snap) const;            // NAME.json
  std::vector<uint8_t> bytes(const std::string& file) const;      // any file in the folder
};

// A fresh output folder per call. `extraArgs` are added to the command line (e.g. --wav).
Run runCaza(const std::string& script, const std::string& extraArgs = "");
// Runs caza with exactly these arguments (no script), for the command line's own checks.
// Its messages are in English (LC_ALL=C), whatever the tests' own locale.
Run runCazaWithArgs(const std::string& args);
// The same with these environment assignments (e.g. "LANG=es_ES.UTF-8") in place of LC_ALL=C;
// standard output is kept as `output`.
Run runCazaInEnvironment(const std::string& environment, const std::string& args);
// The same for another program of the build (caza-keymap, caza-hall).
Run runToolInEnvironment(const std::string& tool, const std::string& environment,
                         const std::string& args);

// The same, with `file`'s time of last writing set anew every few milliseconds from before
// the program starts until it ends: whatever the program is doing when it looks, the file
// has changed since it last did.
Run runCazaWhileChanging(const std::filesystem::path& file, const std::string& environment,
                         const std::string& args);

// Starts the program headless on `script`, its snapshots in `out` and its saves in
// `saveDir`, and goes on at once: the child's process id, for a test to signal and wait for.
int startHeadless(const std::filesystem::path& script, const std::filesystem::path& out,
                  const std::filesystem::path& saveDir);
// Waits until `file` is there, some 20 seconds at most; whether it is.
bool waitForFile(const std::filesystem::path& file);

std::filesystem::path buildDir();
// The whole of `file`, byte for byte; empty where it cannot be read.
std::string slurp(const std::filesystem::path& file);
// A status waitpid (or std::system) gives, as a shell says it: the exit status, or 128 and
// the number of the signal that ended the process.
int exitStatusOf(int waitStatus);
std::filesystem::path scratchDir(const std::string& name);

}  // namespace testing_support
