// SPDX-License-Identifier: GPL-3.0-or-later
// caza: the program entry. Reads the command line, loads the data files, opens the
// window (or runs a headless script) and runs the game's screens until the program ends.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "frame/screens.h"
#include "host/desktop/command_line.h"
#include "host/desktop/error_line_keeper.h"
#include "host/desktop/hall_sending.h"
#include "host/desktop/help_text.h"
#include "host/desktop/runs.h"
#include "host/entry/saved_game_copy.h"
#include "host/files/save_file.h"
#include "host/machine/data_directory.h"
#include "host/machine/exit_status.h"
#include "host/machine/messages.h"
#include "host/machine/process_signals.h"
#include "host/machine/saved_game.h"
#include "host/machine/stop_signals.h"
#include "host/machine/utf8_path.h"
#include "host/platform/console.h"
#include "host/present/notices.h"
#include "host/run/recording_check.h"
#if CAZA_WINDOW
#include "host/sdl/x11_window_loss.h"
#endif

namespace {

using host::ExitStatus;
using host::fail;

using desktop::Options;

// --save: the records and keys read at start-up, and the game's changes to them merged into
// the file whenever it makes one. The game knows nothing of it: the keeper copies between it
// and the file. A save that fails says why once, not at every change after it.
// A resumed championship starts, as it did, from the records and keys its recording names,
// and keeps nothing while it replays: what the replay changes, the killed program kept.
entry::SavedGameKeeper saveFileKeeper(const std::filesystem::path& file,
                                      desktop::Keeping& keeping) {
  host::SaveLoad load = host::loadSaveFile(file);
  if (!load.problem.empty()) std::cerr << "caza: " << load.problem << "\n";
  auto live = std::make_shared<bool>(!keeping.resumed);
  keeping.goneLive = [live] { *live = true; };
  keeping.startedWith = keeping.resumedHeader ? keeping.resumedHeader->saved : load.saved;
  return entry::SavedGameKeeper(
      keeping.startedWith, [file, live, writable = load.writable, lastFault = std::string()](
                               const entry::SavedGameKeeper::Merge& merge) mutable {
        if (!*live) return true;
        if (!writable) return false;
        std::string problem;
        try {
          host::updateSaveFile(file, merge, problem);
          if (!problem.empty()) std::cerr << "caza: " << problem << "\n";
          lastFault.clear();
          return true;
        } catch (const std::runtime_error& e) {
          const std::string fault =
              host::formatMessage(host::tr("%s: the records and keys are not saved"), e.what());
          if (fault != lastFault) {
            std::cerr << "caza: " << fault << "\n";
            host::postNotice(fault);
          }
          lastFault = fault;
          return false;
        }
      });
}

// The championship in play is kept beside the saves (--save-dir's folder, or the user's
// data folder for the window) where the run keeps them, except in a replay or a practice:
// without --save nothing is written. With --resume, the kept one is read. On a fault, the
// status to end with.
std::optional<int> keepChampionship(const desktop::Options& o, const host::Machine& machine,
                                    desktop::Keeping& keeping) {
  if (o.replay || o.practice || !(o.settings.save || o.resume)) return std::nullopt;
  std::optional<std::filesystem::path> folder = o.saveDir;
  if (!folder && !o.headless) folder = desktop::userDataFolder();
  if (o.resume && !folder) {
    return fail(ExitStatus::badRequest, host::tr("--headless resumes only with --save-dir DIR"));
  }
  if (!folder || !desktop::usableFolder(*folder)) return std::nullopt;
  const std::filesystem::path file = *folder / desktop::keptChampionshipFileName;
  try {
    keeping.kept = std::make_shared<desktop::KeptChampionship>(file);
  } catch (const std::runtime_error& e) {
    // Another program keeps its own there.
    if (o.resume) return fail(ExitStatus::runFailed, e.what());
    return std::nullopt;
  }
  if (!o.resume) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      std::cerr << "caza: "
                << host::tr("a championship cut short is kept: caza --resume goes on with it")
                << "\n";
    }
    return std::nullopt;
  }
  keeping.resumed = desktop::readKeptChampionship(file);
  if (!keeping.resumed) {
    return fail(ExitStatus::runFailed,
                host::formatMessage(host::tr("no championship cut short is kept in %s"),
                                    host::utf8Path(*folder).c_str()));
  }
  const run::ScriptCheck check =
      run::checkScript(std::make_unique<std::istringstream>(*keeping.resumed), machine);
  std::string fault;
  if (check.fault) fault = std::to_string(check.fault->line) + ": " + check.fault->message;
  if (check.otherDataFile) fault = run::otherDataFilesMessage(*check.otherDataFile);
  if (check.otherRules) fault = run::otherRulesMessage(*check.otherRules);
  if (!check.recording && fault.empty()) fault = host::tr("it is no recording");
  if (!fault.empty()) {
    return fail(ExitStatus::runFailed, host::utf8Path(file) + ": " + fault);
  }
  keeping.resumedHeader = check.recording;
  return std::nullopt;
}

// Everything the program does, once main has given its messages somewhere to go.
int play(int argc, char** argv, desktop::Options& o) {
  if (auto status = desktop::readCommandLine(argc, argv, o, desktop::readKeptSettings))
    return *status;
  if (!o.hallSend.empty()) return desktop::sendByHand(o);

  host::Machine machine;
  const std::filesystem::path dataDir = host::findDataDirectory(o.data);
  machine.setDataDirectory(dataDir);
  // The data files are loaded before any window opens.
  if (auto error = game::loadDataFiles(machine, o.keymap))
    return fail(ExitStatus::runFailed, *error);

  desktop::Keeping keeping;
  if (auto status = keepChampionship(o, machine, keeping)) return *status;
  game::ScreenHooks hooks;
  std::shared_ptr<entry::SavedGameKeeper> keeper;
  if (o.settings.save && ((o.record && !o.resume) || o.replay)) {
    // A recording starts from the default records and keys, or it would not replay; a
    // resumed one from those its kept recording names.
    return fail(ExitStatus::badRequest,
                host::withHelpHint(host::tr("--record and --replay run without --save")));
  }
  if (o.settings.save) {
    // A headless run saves only where it is told to: a test or a replay must never touch
    // the player's own records.
    if (o.headless && !o.saveDir) {
      return fail(ExitStatus::badRequest,
                  host::withHelpHint(host::tr("--headless saves only with --save-dir DIR")));
    }
    std::optional<std::filesystem::path> folder = o.saveDir ? o.saveDir : desktop::userDataFolder();
    if (!folder || !desktop::usableFolder(*folder)) {
      return fail(ExitStatus::badRequest,
                  std::string(host::tr("cannot use the save folder ")) +
                      (folder ? host::utf8Path(*folder) : std::string(host::tr("(none found)"))));
    }
    // Headless, a signal would end the program before the keeper is told; the window has
    // SDL's own handlers, which turn them into a close.
    if (o.headless) host::noteStopSignals();
    keeper = std::make_shared<entry::SavedGameKeeper>(
        saveFileKeeper(*folder / host::saveFileName, keeping));
    hooks.screenBegins = [keeper](game::Game&, game::Screen screen) {
      keeper->screenBegins(screen);
    };
    hooks.screenEnded = [keeper](game::Game& game, game::Screen screen) {
      keeper->screenEnded(game, screen);
    };
    hooks.programEnds = [keeper](game::Game& game, game::Screen screen) {
      keeper->programEnds(game, screen);
    };
  }

  game::Game game(machine);
  game.settings.firstRound = static_cast<int16_t>(o.firstRound);
  game.settings.practice = o.practice;
  if (keeping.resumedHeader) {
    run::takeRecordedSettings(*keeping.resumedHeader, game.settings);
    if (!keeper) run::startAsRecorded(*keeping.resumedHeader, hooks);
  }
#if CAZA_WINDOW
  // A lost connection to the X server ends the program from inside the window's calls:
  // what the keeper must keep is kept first, as when the window is closed.
  if (keeper) host::setLastWordsOnConnectionLoss([keeper, &game] { keeper->programEnds(game); });
#endif
  desktop::HallStart hall = desktop::startHallCourier(o);
  if (hall.failed) return *hall.failed;
  std::optional<desktop::HallSending> sending;
  if (hall.courier) {
    sending.emplace(desktop::HallSending{*hall.courier, keeper ? keeper->loaded() : std::nullopt});
  }
  const desktop::HallSending* toHall = sending ? &*sending : nullptr;
  const int status = o.headless ? desktop::runHeadless(o, machine, game, hooks, keeping, toHall)
                                : desktop::runWindow(o, machine, game, hooks, keeping, toHall);
  if (hall.courier) desktop::finishHallCourier(*hall.courier);
#if CAZA_WINDOW
  host::setLastWordsOnConnectionLoss(nullptr);  // the game they would look at is gone
#endif
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  host::takeProcessSignals();
  const bool heard = host::platform::connectToConsole();
  host::startMessages();
  // Where nobody reads standard error (caza.exe started from Explorer), the line that says
  // why the window's run failed is shown in a box too: a headless run has no player to
  // close one, and must never wait for one.
  std::optional<desktop::ErrorLineKeeper> errors;
  if (!heard) errors.emplace(std::cerr);
  desktop::Options o;
  const int status = play(argc, argv, o);
  if (errors && status != 0 && !o.headless && !errors->lastLine().empty()) {
    const std::string line = errors->lastLine();
    errors.reset();
    host::platform::showFailureBox(line.rfind("caza: ", 0) == 0 ? line.substr(6) : line);
  }
  return status;
}
