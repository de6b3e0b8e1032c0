// SPDX-License-Identifier: GPL-3.0-or-later
// caza: the program entry. Reads the command line, loads the data files, opens the
// window (or runs a headless script) and runs the game's screens until the program ends.
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/screens.h"
#include "host/data_directory.h"
#include "host/desktop/command_line.h"
#include "host/desktop/runs.h"
#include "host/entry/saved_game_copy.h"
#include "host/exit_status.h"
#include "host/files/save_file.h"
#include "host/messages.h"
#include "host/saved_game.h"
#include "host/utf8_path.h"

namespace {

using host::ExitStatus;
using host::fail;

using desktop::Options;

// --save: the records and keys read at start-up, and written again whenever a screen has
// changed them. The game knows nothing of it: the keeper copies between it and the file.
entry::SavedGameKeeper saveFileKeeper(const std::filesystem::path& file) {
  host::SaveLoad load = host::loadSaveFile(file);
  if (!load.problem.empty()) std::cerr << "caza: " << load.problem << "\n";
  return entry::SavedGameKeeper(std::move(load.saved),
                                [file, writable = load.writable](const host::SavedGame& now) {
                                  if (!writable) return false;
                                  try {
                                    host::writeSaveFile(file, now);
                                    return true;
                                  } catch (const std::runtime_error& e) {
                                    std::cerr << "caza: " << e.what() << "\n";
                                    return false;
                                  }
                                });
}

}  // namespace

int main(int argc, char** argv) {
  host::startMessages();
  desktop::Options o;
  if (auto status = desktop::readCommandLine(argc, argv, o)) return *status;

  host::Machine machine;
  const std::filesystem::path dataDir = host::findDataDirectory(o.data);
  machine.setDataDirectory(dataDir);
  // The data files are loaded before any window opens.
  if (auto error = game::loadDataFiles(machine, o.keymap))
    return fail(ExitStatus::runFailed, *error);

  game::ScreenHooks hooks;
  if ((o.save || o.saveDir) && (o.record || o.replay)) {
    // A recording starts from the default records and keys, or it would not replay.
    return fail(ExitStatus::badRequest, host::tr("--record and --replay run without --save"));
  }
  if (o.save || o.saveDir) {
    // A headless run saves only where it is told to: a test or a replay must never touch
    // the player's own records.
    if (o.headless && !o.saveDir) {
      return fail(ExitStatus::badRequest, host::tr("--headless saves only with --save-dir DIR"));
    }
    std::optional<std::filesystem::path> folder = o.saveDir ? o.saveDir : desktop::userDataFolder();
    if (!folder || !desktop::usableFolder(*folder)) {
      return fail(ExitStatus::badRequest,
                  std::string(host::tr("cannot use the save folder ")) +
                      (folder ? host::utf8Path(*folder) : std::string(host::tr("(none found)"))));
    }
    hooks.screenEnded = [keeper = saveFileKeeper(*folder / host::saveFileName)](
                            game::Game& game, game::Screen screen) mutable {
      keeper.screenEnded(game, screen);
    };
  }

  game::Game game(machine);
  game.settings.firstRound = static_cast<int16_t>(o.firstRound);
  game.settings.practice = o.practice;
  return o.headless ? desktop::runHeadless(o, machine, game, hooks)
                    : desktop::runWindow(o, machine, game, hooks);
}
