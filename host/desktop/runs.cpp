// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/runs.h"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/desktop/hall_sending.h"
#include "host/desktop/help_text.h"
#include "host/desktop/script_file.h"
#include "host/entry/saved_game_copy.h"
#include "host/entry/screen_pad_keys.h"
#include "host/entry/state_probe.h"
#include "host/headless/headless_backend.h"
#include "host/machine/exit_status.h"
#include "host/machine/messages.h"
#include "host/machine/state_hash.h"
#include "host/machine/utf8_path.h"
#include "host/platform/native_files.h"
#include "host/present/notices.h"
#include "host/recording/recorder.h"
#include "host/run/catch_up.h"
#include "host/run/headless_wiring.h"
#include "host/run/recording_check.h"
#include "host/run/replay.h"
#include "video/sprite_picture.h"
#if CAZA_WINDOW
#include "host/files/settings_file.h"
#include "host/platform/user_folders.h"
#include "host/sdl/sdl_backend.h"
#endif

namespace desktop {
namespace {

using host::ExitStatus;
using host::fail;

host::RecordingHeader recordingHeader(const Options& o, const host::Machine& machine) {
  return host::recordingHeaderFor(machine, std::string("caza ") + CAZA_VERSION, o.firstRound,
                                  o.practice);
}

int reportDivergence(const ScriptSource& source, const std::filesystem::path& out,
                     const host::ReplayDiverged& d) {
  const std::string where = host::utf8Path(source.file) + ":" + std::to_string(d.line);
  return fail(
      ExitStatus::diverged,
      host::formatMessage(
          host::tr("%s: the replay differs from the recording at unit %s (screen %s): "
                   "recorded %s, replayed %s; the state of that moment is in %s"),
          where.c_str(), std::to_string(d.unit).c_str(), d.screen.empty() ? "-" : d.screen.c_str(),
          host::hashText(d.recorded).c_str(), host::hashText(d.replayed).c_str(),
          host::utf8Path(out / "divergence.json").c_str()));
}

// The header of the recording this run makes (--record's, and the kept one).
host::RecordingHeader headerOfThisRun(const Options& o, const host::Machine& machine,
                                      const ScriptSource* replayed, const Keeping& keeping) {
  if (keeping.resumedHeader) return *keeping.resumedHeader;  // one session, from its start
  host::RecordingHeader header = recordingHeader(o, machine);
  // A recording played again starts, as it did, with the records and keys it names.
  header.saved = replayed ? replayed->recording->saved : keeping.startedWith;
  return header;
}

// While a championship is in play, from its start to the menu's return, its recording is
// kept beside the saves.
void keepChampionships(game::ScreenHooks& hooks, std::shared_ptr<KeptChampionship> kept) {
  hooks.screenBegins = [kept, before = std::move(hooks.screenBegins)](game::Game& g,
                                                                      game::Screen screen) {
    if (screen == game::Screen::StartChampionship) kept->championshipBegins();
    if (screen == game::Screen::MainMenu) kept->championshipEnds();
    if (before) before(g, screen);
  };
}

// Runs the game with `top` as the machine's backend, recording it if asked or if a hall is
// sent the championships, and keeping the championship in play where `keeping` says (never a
// replay's: it is kept already).
int playOn(const Options& o, host::Machine& machine, game::Game& game, game::ScreenHooks& hooks,
           host::Backend& top, const ScriptSource* source, Keeping& keeping,
           const HallSending* hall) {
  const ScriptSource* replayed = !keeping.resumed && source && source->recording ? source : nullptr;
  std::shared_ptr<KeptChampionship> kept = replayed ? nullptr : keeping.kept;
  std::unique_ptr<host::Recorder> recorder;
  const bool toHall = hall && !o.practice && !o.replay;
  std::optional<HallRelay> relay;
  try {
    if (o.record || kept || toHall) {
      host::RecordingHeader header = headerOfThisRun(o, machine, replayed, keeping);
      // A game sent to a hall starts with the records and keys the player kept.
      if (toHall && !replayed && !keeping.resumedHeader) header.saved = hall->startsWith;
      recorder = std::make_unique<host::Recorder>(
          top, entry::stateProbe(game), o.record, header, toHall,
          kept ? host::RecordingText::Sink([kept](const std::string& text) { kept->take(text); })
               : host::RecordingText::Sink());
      recorder->attach(machine);
    }
    if (kept) keepChampionships(hooks, kept);
    if (o.record) {
      host::postNotice(host::formatMessage(host::tr("recording to %s"),
                                           host::utf8Path(o.record->filename()).c_str()));
    }
    host::Backend* backend = recorder ? static_cast<host::Backend*>(recorder.get()) : &top;
    // With a hall chosen, each championship is recorded as it is played and sent when its
    // record step ends; a practice run and a replay are never sent.
    if (hall) {
      backend = &relay.emplace(*backend, hall->courier, toHall ? recorder.get() : nullptr);
      relay->watch(hooks);
    }
    machine.setBackend(backend);
    game::runGame(game, hooks);
    if (source && !source->unchanged()) throw source->changedError();
    if (recorder) recorder->finish(machine);
    // The program ended as it should: there is nothing to go on with.
    if (kept) kept->sessionEnded();
  } catch (const host::ReplayDiverged& d) {
    machine.setBackend(nullptr);
    // A recording changed under the run is the fault to name, not what it made differ.
    if (source && !source->unchanged()) {
      return fail(ExitStatus::badRequest, source->changedError().what());
    }
    if (keeping.resumed) {
      return fail(ExitStatus::diverged,
                  host::formatMessage(host::tr("%s does not replay as it was played (unit %s): "
                                               "it is left as it was"),
                                      host::utf8Path(keeping.kept->file()).c_str(),
                                      std::to_string(d.unit).c_str()));
    }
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

// The kept championship's actions, then `then`'s; and what is done once they have caught up.
std::shared_ptr<run::ResumedActions> resumedActions(const Keeping& keeping,
                                                    host::ScriptPlayer::ActionFeed then) {
  auto kept =
      std::make_shared<host::ScriptReader>(std::make_unique<std::istringstream>(*keeping.resumed));
  return std::make_shared<run::ResumedActions>(std::move(kept), std::move(then));
}

// What is done once the kept championship has replayed to where it stopped; the line that
// says so.
std::string goneLive(Keeping& keeping, const host::Machine& machine) {
  keeping.kept->holdFile(false);
  if (keeping.goneLive) keeping.goneLive();
  return host::formatMessage(host::tr("the championship goes on where it stopped (unit %s)"),
                             std::to_string(machine.unit()).c_str());
}

// Reads and checks a script or recording, takes the recording's options, and makes the
// output folder; on a fault, the status to end with.
std::optional<int> prepareScript(const Options& o, const std::filesystem::path& file,
                                 game::Game& game, game::ScreenHooks& hooks, ScriptSource& source) {
  if (o.record && host::platform::versionOf(*o.record) == host::platform::versionOf(file)) {
    return fail(ExitStatus::badRequest,
                host::withHelpHint(host::formatMessage(
                    host::tr("--record %s would write over the script it plays"),
                    host::utf8Path(*o.record).c_str())));
  }
  if (auto status = loadScript(file, game.machine, source)) return status;
  if (source.recording) {
    run::takeRecordedSettings(*source.recording, game.settings);
    run::startAsRecorded(*source.recording, hooks);
  }
  if (!usableFolder(o.out)) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("cannot use the output folder %s"),
                                    host::utf8Path(o.out).c_str()));
  }
  return std::nullopt;
}

}  // namespace

bool usableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

int runHeadless(const Options& o, host::Machine& machine, game::Game& game,
                game::ScreenHooks& hooks, Keeping& keeping, const HallSending* hall) {
  ScriptSource source;
  if (keeping.resumed) {
    // The script goes on from the kept championship: the game's settings are the kept one's.
    if (auto status = loadScript(*o.script, game.machine, source)) return *status;
    if (!usableFolder(o.out)) {
      return fail(ExitStatus::badRequest,
                  host::formatMessage(host::tr("cannot use the output folder %s"),
                                      host::utf8Path(o.out).c_str()));
    }
  } else if (auto status = prepareScript(o, *o.script, game, hooks, source)) {
    return *status;
  }
  std::optional<host::HeadlessBackend> backend;
  std::shared_ptr<run::ResumedActions> resumed;
  try {
    // The backend reads the script's first action as it is made: a script changed while
    // its check read it is found there, before anything plays.
    if (keeping.resumed) {
      resumed = resumedActions(keeping, source.feed());
      backend.emplace([resumed] { return resumed->next(); }, o.out);
    } else {
      backend.emplace(source.feed(), o.out);
    }
  } catch (const ScriptChanged& e) {
    return fail(ExitStatus::badRequest, e.what());
  }
  run::wireState(*backend, game);
  try {
    if (o.wav) backend->streamWav(*o.wav);
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  std::optional<run::CatchUp> catchUp;
  if (resumed) {
    catchUp.emplace(backend->player(), resumed, *backend, true, [&keeping](host::Machine& m) {
      std::cerr << "caza: " << goneLive(keeping, m) << "\n";
    });
  }
  const int status =
      playOn(o, machine, game, hooks, catchUp ? static_cast<host::Backend&>(*catchUp) : *backend,
             &source, keeping, hall);
  // The state the run ended in, as a recording's checks write it: what the page's replay of
  // the same script must end in too.
  if (status == static_cast<int>(ExitStatus::ok) && o.printHash) {
    std::cout << host::hashText(entry::stateProbe(game).hash()) << "\n";
  }
  if (!o.wav) return status;
  if (status != static_cast<int>(ExitStatus::ok)) {
    // A run that failed leaves no sound behind, as it leaves no end to it.
    backend->discardWav();
    return status;
  }
  try {
    if (!backend->finishWav(machine.unit())) {
      std::cerr << "caza: "
                << host::formatMessage(
                       host::tr("the WAV file %s reached the format's limit of 4 GB: it holds "
                                "the first 12.4 hours of sound, and nothing after them"),
                       host::utf8Path(*o.wav).c_str())
                << "\n";
    }
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  return status;
}

#if CAZA_WINDOW
int runWindow(const Options& o, host::Machine& machine, game::Game& game, game::ScreenHooks& hooks,
              Keeping& keeping, const HallSending* hall) {
  ScriptSource source;
  if (o.replay) {
    if (auto status = prepareScript(o, *o.replay, game, hooks, source)) return *status;
  }
  // The hall a player chose on the command line is kept, as a setting of the options is.
  if (o.hallGiven) {
    try {
      const std::filesystem::path file = settingsFile();
      if (file.empty()) throw std::runtime_error(host::tr("no folder for the settings"));
      host::SettingSet only;
      only.set(static_cast<size_t>(host::Setting::hall));
      host::updateSettingsFile(file, o.settings, only);
    } catch (const std::runtime_error& e) {
      std::cerr << "caza: " << e.what() << "\n";
    }
  }
  host::SdlOptions options;
  static_cast<host::Settings&>(options) = o.settings;
  options.keepSettings = [](const host::Settings& now, const host::SettingSet& changed) {
    const std::filesystem::path file = settingsFile();
    if (file.empty()) throw std::runtime_error(host::tr("no folder for the settings"));
    host::updateSettingsFile(file, now, changed);
  };
  // The game's own mallard, from DEDO.BIN, as the window's icon.
  options.icon = video::spritePicture(machine.bank, video::Sprite::DuckRight0);
  options.replay = o.replay.has_value();
  options.speed = o.speed;
  host::SdlBackend window(std::move(options));
  std::string error;
  if (!window.open(machine, error)) return fail(ExitStatus::runFailed, error);
  // A replay plays the recorded keys alone: no pad presses anything then.
  if (!o.replay) {
    hooks.screenBegins = [&window, before = std::move(hooks.screenBegins)](game::Game& g,
                                                                           game::Screen screen) {
      window.setPadKeys(entry::padKeysFor(g, screen));
      window.setGameKeys(entry::savedFrom(g).keys);
      if (before) before(g, screen);
    };
  }
  if (keeping.resumed) {
    // Played back unseen to where it stopped, then shown under the options, which hold the
    // game until the player closes them.
    auto resumed = resumedActions(keeping, nullptr);
    host::ScriptPlayer player([resumed] { return resumed->next(); });
    player.setStateProbe(entry::stateProbe(game));
    run::CatchUp catchUp(player, resumed, window, false, [&keeping, &window](host::Machine& m) {
      host::postNotice(goneLive(keeping, m));
      window.presentNow(m);
      window.holdUnderOptions();
    });
    return playOn(o, machine, game, hooks, catchUp, nullptr, keeping, hall);
  }
  if (!o.replay) return playOn(o, machine, game, hooks, window, nullptr, keeping, hall);
  std::optional<run::Replay> replay;
  try {
    // As headless: the recording's first action is read here, and a change found.
    replay.emplace(source.feed(), game, window);
  } catch (const ScriptChanged& e) {
    return fail(ExitStatus::badRequest, e.what());
  }
  // The recording's snapshots, and the divergence's, go into the output folder.
  replay->player().setSnapshot(
      [&game, &out = o.out](host::Machine& m, const std::string& name, bool stateOnly) {
        host::writeSnapshot(m, run::stateFieldsOf(game), out, name, stateOnly);
      });
  return playOn(o, machine, game, hooks, replay->backend(), &source, keeping, hall);
}

// A portable copy keeps its settings and records beside the program, not in the user's
// folders.
std::optional<std::filesystem::path> userDataFolder() {
  if (auto portable = host::platform::portableFolder()) return portable;
  return host::sdlUserDataFolder();
}

std::filesystem::path settingsFile() {
  if (auto portable = host::platform::portableFolder()) return *portable / host::settingsFileName;
  const std::filesystem::path folder = host::platform::configFolder();
  if (folder.empty()) return {};
  return folder / host::settingsFolderName / host::settingsFileName;
}

void readKeptSettings(host::Settings& settings) {
  const std::filesystem::path file = settingsFile();
  if (file.empty()) return;
  for (const std::string& line : host::loadSettingsFile(file, settings)) {
    std::cerr << "caza: " << line << "\n";
  }
}
#else
// Without the window there are no settings to keep.
void readKeptSettings(host::Settings&) {}

std::optional<std::filesystem::path> userDataFolder() {
  return std::nullopt;
}

// Built with CAZA_WINDOW=OFF: there is no window to open, as on a machine without a display.
int runWindow(const Options&, host::Machine&, game::Game&, game::ScreenHooks&, Keeping&,
              const HallSending*) {
  return fail(ExitStatus::runFailed,
              host::tr("this caza is built without the window (CAZA_WINDOW=OFF): run it with "
                       "--headless --script FILE"));
}
#endif

}  // namespace desktop
