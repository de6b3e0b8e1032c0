// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/run/recording_check.h"

#include "frame/rules_version.h"
#include "host/entry/saved_game_copy.h"
#include "host/machine/messages.h"
#include "host/run/data_checksum.h"

namespace run {

// Reads a whole script ahead of play, reports what would spoil a replay, and applies a recording's
// header to a new game. A reading fault leaves the other two results empty, since rules and data
// files are compared only after every line was read. The settings and the start-up hook are then
// filled from the same header.
ScriptCheck checkScript(std::unique_ptr<std::istream> in, const host::Machine& machine) {
  host::ScriptReader reader(std::move(in));
  ScriptCheck check;
  check.recording = reader.recording();
  while (reader.next()) {
  }
  if (reader.failed()) {
    check.fault = reader.error();
  } else if (check.recording) {
    if (check.recording->rules != game::rulesVersion) check.otherRules = check.recording->rules;
    check.otherDataFile = host::firstDifferingDataFile(*check.recording, machine);
  }
  return check;
}

std::string otherDataFilesMessage(const std::string& dataFile) {
  return host::formatMessage(host::tr("the recording was made with other data files (%s "
                                      "differs); it cannot be replayed with these"),
                             dataFile.c_str());
}

std::string otherRulesMessage(int rules) {
  return host::formatMessage(host::tr("the recording was played by the game's rules %d; this "
                                      "program plays rules %d"),
                             rules, game::rulesVersion);
}

void takeRecordedSettings(const host::RecordingHeader& recording, game::Settings& settings) {
  settings.firstRound = static_cast<int16_t>(recording.firstRound);
  settings.practice = recording.practice;
}

void startAsRecorded(const host::RecordingHeader& recording, game::ScreenHooks& hooks) {
  if (!recording.saved) return;
  // The hook keeps its own copy of the saved state, so `recording` may go away first. The earlier
  // hook is moved in and runs last, so at start-up it already sees the saved records.
  hooks.screenEnded = [saved = *recording.saved, after = std::move(hooks.screenEnded)](
                          game::Game& game, game::Screen screen) {
    if (screen == game::Screen::StartUp) entry::applySaved(saved, game);
    if (after) after(game, screen);
  };
}

}  // namespace run
