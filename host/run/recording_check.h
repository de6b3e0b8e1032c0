// SPDX-License-Identifier: GPL-3.0-or-later
// A script or a recording read through once before it is played, as the window, the
// headless run and the page all do: a reader that failed half way would leave the game
// waiting for keys that never come, and a recording made with other data files would not
// replay. Then the recording's header becomes the game's settings.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/screens.h"
#include "host/machine/machine.h"
#include "host/script/script.h"

namespace run {

// What the first reading found.
struct ScriptCheck {
  std::optional<host::RecordingHeader> recording;  // its header, if it is a recording
  std::optional<host::ScriptError> fault;          // the first line that cannot be read
  // A recording made with other data files than the machine loaded: the first that differs.
  std::optional<std::string> otherDataFile;
  // A recording played by other rules than this program's (game::rulesVersion): its rules.
  std::optional<int> otherRules;
};

// Reads `in` through once and compares a recording's data files with `machine`'s.
ScriptCheck checkScript(std::unique_ptr<std::istream> in, const host::Machine& machine);

// The one message for a recording made with other data files, naming the first that differs.
std::string otherDataFilesMessage(const std::string& dataFile);

// The one message for a recording played by rules `rules`, other than this program's.
std::string otherRulesMessage(int rules);

// The recording's round and practice become the game's: it replays as it was played.
void takeRecordedSettings(const host::RecordingHeader& recording, game::Settings& settings);

// The records and keys the recording's game started with, if it names them, replace the
// game's own once start-up has set those, as the records and keys kept by a player did.
void startAsRecorded(const host::RecordingHeader& recording, game::ScreenHooks& hooks);

}  // namespace run
