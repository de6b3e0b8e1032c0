// SPDX-License-Identifier: GPL-3.0-or-later
// The program's exit statuses, named for what they mean. Every failure at the host boundary
// ends the program the same way: one line "caza: ..." on standard error and one of these.
#pragma once

#include <iostream>
#include <string>

#include "host/machine/messages.h"

namespace host {

enum class ExitStatus : int {
  // The game ended: by its own menu, by the window being closed, or at the script's end.
  ok = 0,
  // The run cannot go on: a data file cannot be loaded, the window cannot open (or this
  // build has none), a snapshot, the WAV file or a recording cannot be written, or a
  // recording was made with other data files.
  runFailed = 1,
  // What was asked is wrong: the command line, the script (unreadable or invalid), or an
  // output folder that cannot be used.
  badRequest = 2,
  // A replayed recording went otherwise than when it was recorded: a check of the state
  // hash did not hold.
  diverged = 3,
};

// The lines `--help` and docs/command-line.md give for the statuses above.
inline constexpr const char* exitStatusHelp = translatedWhereShown(
    "Exit status:\n"
    "  0  the game ended (from its menu, by closing the window, or at the end of the\n"
    "     script)\n"
    "  1  a data file cannot be loaded, the window cannot open, a snapshot, the WAV\n"
    "     file or a recording cannot be written, or a recording was made with other\n"
    "     data files\n"
    "  2  a bad command line or script (or recording), or an output folder that\n"
    "     cannot be used\n"
    "  3  a replayed recording went otherwise: a check of its state hash did not\n"
    "     hold (the state of that moment is written as divergence.json in the\n"
    "     output folder)");

// The one way the program reports a failure: a line on standard error, then the status.
inline int fail(ExitStatus status, const std::string& message) {
  std::cerr << "caza: " << message << "\n";
  return static_cast<int>(status);
}

}  // namespace host
