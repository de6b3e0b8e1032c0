// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's two kinds of run: a headless script (snapshots, WAV, the final hash)
// and the window (played, or a recording replayed), each recording the session if asked.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/screens.h"
#include "host/desktop/command_line.h"
#include "host/desktop/hall_sending.h"
#include "host/desktop/kept_championship.h"
#include "host/machine/machine.h"
#include "host/machine/saved_game.h"
#include "host/script/script.h"

namespace desktop {

// The championship in play kept beside the saves, and the one --resume goes on with.
struct Keeping {
  std::shared_ptr<KeptChampionship> kept;  // null: this run keeps nothing
  // The records and keys the game starts with, where --save read them: the kept
  // recording's header names them, or it would not replay.
  std::optional<host::SavedGame> startedWith;
  // --resume: the kept recording, ended where it stopped, and its header.
  std::optional<std::string> resumed;
  std::optional<host::RecordingHeader> resumedHeader;
  // Told once the kept recording has replayed to where it stopped.
  std::function<void()> goneLive;
};

// Runs the game on the headless backend from --script (with --resume, after the kept
// championship, its units counted from where that stopped); returns the exit status. With a
// hall chosen, each championship played to its end is sent to it.
int runHeadless(const Options& o, host::Machine& machine, game::Game& game,
                game::ScreenHooks& hooks, Keeping& keeping, const HallSending* hall);
// Runs the game in the window, or replays --replay there (whose games are never sent);
// returns the exit status.
int runWindow(const Options& o, host::Machine& machine, game::Game& game, game::ScreenHooks& hooks,
              Keeping& keeping, const HallSending* hall);

// The settings kept between runs into `settings` (the settings file, for a window run);
// what it cannot take is said on standard error.
void readKeptSettings(host::Settings& settings);
// Where they are kept: settings.ini in the program's folder of the user's configuration
// folder; empty where the system names none.
std::filesystem::path settingsFile();

// Made if need be. Only the forms that report through `ec` are used: a path the system
// cannot follow (a folder without permission, a loop of links, a name too long) is a
// folder that cannot be used, not a crash.
bool usableFolder(const std::filesystem::path& folder);
// The user's own data folder, where --save keeps its file; nothing without the window.
std::optional<std::filesystem::path> userDataFolder();

}  // namespace desktop
