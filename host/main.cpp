// SPDX-License-Identifier: GPL-3.0-or-later
// caza: the program entry. Reads the command line, loads the data files, opens the
// window (or runs a headless script) and runs the game's screens until the program ends.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/command_line.h"
#include "host/data_directory.h"
#include "host/entry/saved_game_copy.h"
#include "host/entry/screen_pad_keys.h"
#include "host/entry/state_probe.h"
#include "host/exit_status.h"
#include "host/files/save_file.h"
#include "host/headless/headless_backend.h"
#include "host/messages.h"
#include "host/recording/recorder.h"
#include "host/run/recording_check.h"
#include "host/run/replay.h"
#include "host/saved_game.h"
#include "host/state_hash.h"
#include "video/sprite_picture.h"
#if CAZA_WINDOW
#include "host/sdl/sdl_backend.h"
#endif

namespace {

using host::ExitStatus;
using host::fail;

using host::Options;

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

// What tells a file's version apart: where it is, its size and when it was last written.
struct FileVersion {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{};

  static FileVersion of(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  }
  bool operator==(const FileVersion& o) const {
    return known && o.known && device == o.device && inode == o.inode && size == o.size &&
           written.tv_sec == o.written.tv_sec && written.tv_nsec == o.written.tv_nsec;
  }
};

// The script file was changed, cut or replaced while it was played: the run ends.
struct ScriptChanged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The script (or recording) to run, read once through to find any fault before anything
// runs, then read again as the run goes: a recording of hours is never held in memory. The
// second reading must read what the first checked, so the file must stay as it was.
struct ScriptSource {
  std::filesystem::path file;
  FileVersion version;  // before the first reading
  std::optional<host::RecordingHeader> recording;
  std::shared_ptr<host::ScriptReader> reader;  // the second reading, for the run

  host::HeadlessBackend::ActionFeed feed() const {
    return [reader = reader, file = file, version = version] {
      auto action = reader->next();
      if (reader->failed() || !(FileVersion::of(file) == version)) {
        throw ScriptChanged(host::formatMessage(
            host::tr("the script %s changed while it was played; the run ends"), file.c_str()));
      }
      return action;
    };
  }
};

std::unique_ptr<std::istream> openScript(const std::filesystem::path& file) {
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) return nullptr;
  return in;
}

// Reads and checks the script; on a fault, the status to end with.
std::optional<int> loadScript(const std::filesystem::path& file, const host::Machine& machine,
                              ScriptSource& source) {
  // A script is read twice, first to check it: only a regular file can be. Asking first
  // also keeps a FIFO with no writer from holding the program up on opening it.
  std::error_code ec;
  const auto kind = std::filesystem::status(file, ec).type();
  if (!ec && kind != std::filesystem::file_type::regular) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("the script %s is not a regular file"), file.c_str()));
  }
  source.version = FileVersion::of(file);
  auto in = openScript(file);
  if (!in)
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("cannot read the script %s"), file.c_str()));
  const run::ScriptCheck check = run::checkScript(std::move(in), machine);
  source.file = file;
  source.recording = check.recording;
  if (check.fault) {
    return fail(ExitStatus::badRequest, file.string() + ":" + std::to_string(check.fault->line) +
                                            ": " + check.fault->message);
  }
  if (check.otherDataFile) {
    return fail(ExitStatus::runFailed,
                file.string() + ": " + run::otherDataFilesMessage(*check.otherDataFile));
  }
  source.reader = std::make_shared<host::ScriptReader>(openScript(file));
  return std::nullopt;
}

host::RecordingHeader recordingHeader(const Options& o, const host::Machine& machine) {
  host::RecordingHeader header;
  header.version = host::recordingFormatVersion;
  header.program = std::string("caza ") + CAZA_VERSION;
  header.firstRound = o.firstRound;
  header.practice = o.practice;
  for (const std::string_view name : host::recordedDataFiles) {
    header.dataFiles.emplace_back(name, machine.loadedChecksum(name).value_or(0));
  }
  return header;
}

int reportDivergence(const ScriptSource& source, const std::filesystem::path& out,
                     const host::ReplayDiverged& d) {
  const std::string where = source.file.string() + ":" + std::to_string(d.line);
  return fail(ExitStatus::diverged,
              host::formatMessage(
                  host::tr("%s: the replay differs from the recording at unit %s (screen %s): "
                           "recorded %s, replayed %s; the state of that moment is in %s"),
                  where.c_str(), std::to_string(d.unit).c_str(),
                  d.screen.empty() ? "-" : d.screen.c_str(), host::hashText(d.recorded).c_str(),
                  host::hashText(d.replayed).c_str(), (out / "divergence.json").c_str()));
}

// Made if need be. Only the forms that report through `ec` are used: a path the system
// cannot follow (a folder without permission, a loop of links, a name too long) is a
// folder that cannot be used, not a crash.
bool usableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

// Runs the game with `top` as the machine's backend, recording it if asked.
int playOn(const Options& o, host::Machine& machine, game::Game& game, game::ScreenHooks& hooks,
           host::Backend& top, const ScriptSource* source) {
  std::unique_ptr<host::Recorder> recorder;
  try {
    if (o.record) {
      recorder = std::make_unique<host::Recorder>(top, entry::stateProbe(game), *o.record,
                                                  recordingHeader(o, machine));
      recorder->attach(machine);
    }
    machine.setBackend(recorder ? static_cast<host::Backend*>(recorder.get()) : &top);
    game::runGame(game, hooks);
    if (recorder) recorder->finish(machine);
  } catch (const host::ReplayDiverged& d) {
    machine.setBackend(nullptr);
    return reportDivergence(*source, o.out, d);
  } catch (const ScriptChanged& e) {
    machine.setBackend(nullptr);
    return fail(ExitStatus::badRequest, e.what());
  } catch (const std::runtime_error& e) {
    machine.setBackend(nullptr);
    return fail(ExitStatus::runFailed, e.what());
  }
  machine.setBackend(nullptr);
  return static_cast<int>(ExitStatus::ok);
}

// Reads and checks a script or recording, takes the recording's options, and makes the
// output folder; on a fault, the status to end with.
std::optional<int> prepareScript(const Options& o, const std::filesystem::path& file,
                                 game::Game& game, ScriptSource& source) {
  if (o.record && FileVersion::of(*o.record) == FileVersion::of(file)) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("--record %s would write over the script it plays"),
                                    o.record->c_str()));
  }
  if (auto status = loadScript(file, game.machine, source)) return status;
  if (source.recording) run::takeRecordedSettings(*source.recording, game.settings);
  if (!usableFolder(o.out)) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("cannot use the output folder %s"), o.out.c_str()));
  }
  return std::nullopt;
}

// What the snapshots write of the game's state.
host::StateFields stateFieldsOf(game::Game& game) {
  return [&game](host::JsonFields& out) { game::visitState(game, out); };
}

// What the script's snapshots and checks see of the game.
void wireState(host::HeadlessBackend& backend, game::Game& game) {
  backend.setStateFields(stateFieldsOf(game));
  backend.setStateProbe(entry::stateProbe(game));
}

int runHeadless(const Options& o, host::Machine& machine, game::Game& game,
                game::ScreenHooks& hooks) {
  ScriptSource source;
  if (auto status = prepareScript(o, *o.script, game, source)) return *status;
  host::HeadlessBackend backend(source.feed(), o.out);
  wireState(backend, game);
  try {
    if (o.wav) backend.streamWav(*o.wav);
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  const int status = playOn(o, machine, game, hooks, backend, &source);
  // The state the run ended in, as a recording's checks write it: what the page's replay of
  // the same script must end in too.
  if (status == static_cast<int>(ExitStatus::ok) && o.printHash) {
    std::cout << host::hashText(entry::stateProbe(game).hash()) << "\n";
  }
  if (!o.wav) return status;
  if (status != static_cast<int>(ExitStatus::ok)) {
    // A run that failed leaves no sound behind, as it leaves no end to it.
    backend.discardWav();
    return status;
  }
  try {
    if (!backend.finishWav(machine.unit())) {
      std::cerr << "caza: "
                << host::formatMessage(
                       host::tr("the WAV file %s reached the format's limit of 4 GB: it holds "
                                "the first 12.4 hours of sound, and nothing after them"),
                       o.wav->c_str())
                << "\n";
    }
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  return status;
}

#if CAZA_WINDOW
int runWindow(const Options& o, host::Machine& machine, game::Game& game,
              game::ScreenHooks& hooks) {
  ScriptSource source;
  if (o.replay) {
    if (auto status = prepareScript(o, *o.replay, game, source)) return *status;
  }
  host::SdlOptions options;
  options.fullscreen = o.fullscreen;
  options.scale = o.scale;
  options.mute = o.mute;
  options.volume = o.volume;
  options.focusPause = !o.noFocusPause;
  // The game's own mallard, from DEDO.BIN, as the window's icon.
  options.icon = video::spritePicture(machine.bank, video::Sprite::DuckRight0);
  options.replay = o.replay.has_value();
  options.speed = o.speed;
  host::SdlBackend window(std::move(options));
  std::string error;
  if (!window.open(machine, error)) return fail(ExitStatus::runFailed, error);
  // A replay plays the recorded keys alone: no pad presses anything then.
  if (!o.replay) {
    hooks.screenBegins = [&window](const game::Game& g, game::Screen screen) {
      window.setPadKeys(entry::padKeysFor(g, screen));
    };
  }
  if (!o.replay) return playOn(o, machine, game, hooks, window, nullptr);
  run::Replay replay(source.feed(), game, window);
  // The recording's snapshots, and the divergence's, go into the output folder.
  replay.player().setSnapshot(
      [&game, &out = o.out](host::Machine& m, const std::string& name, bool stateOnly) {
        host::writeSnapshot(m, stateFieldsOf(game), out, name, stateOnly);
      });
  return playOn(o, machine, game, hooks, replay.backend(), &source);
}

std::optional<std::filesystem::path> userDataFolder() {
  return host::sdlUserDataFolder();
}
#else
std::optional<std::filesystem::path> userDataFolder() {
  return std::nullopt;
}

// Built with CAZA_WINDOW=OFF: there is no window to open, as on a machine without a display.
int runWindow(const Options&, host::Machine&, game::Game&, game::ScreenHooks&) {
  return fail(ExitStatus::runFailed,
              host::tr("this caza is built without the window (CAZA_WINDOW=OFF): run it with "
                       "--headless --script FILE"));
}
#endif

}  // namespace

int main(int argc, char** argv) {
  host::startMessages();
  host::Options o;
  if (auto status = host::readCommandLine(argc, argv, o)) return *status;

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
    std::optional<std::filesystem::path> folder = o.saveDir ? o.saveDir : userDataFolder();
    if (!folder || !usableFolder(*folder)) {
      return fail(ExitStatus::badRequest,
                  std::string(host::tr("cannot use the save folder ")) +
                      (folder ? folder->string() : std::string(host::tr("(none found)"))));
    }
    hooks.screenEnded = [keeper = saveFileKeeper(*folder / host::saveFileName)](
                            game::Game& game, game::Screen screen) mutable {
      keeper.screenEnded(game, screen);
    };
  }

  game::Game game(machine);
  game.settings.firstRound = static_cast<int16_t>(o.firstRound);
  game.settings.practice = o.practice;
  return o.headless ? runHeadless(o, machine, game, hooks) : runWindow(o, machine, game, hooks);
}
