// caza: the program entry. Reads the command line, loads the data files, opens the
// window (or runs a headless script) and runs the game's screens until the program ends.
#include <CLI/CLI.hpp>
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
#include "host/data_directory.h"
#include "host/exit_status.h"
#include "host/headless/headless_backend.h"
#include "host/messages.h"
#include "host/recording/data_checksum.h"
#include "host/recording/recorder.h"
#include "host/recording/replay_backend.h"
#include "host/state_hash.h"
#if CAZA_WINDOW
#include "host/sdl/sdl_backend.h"
#endif

namespace {

using host::ExitStatus;

struct Options {
  std::optional<std::filesystem::path> data;
  bool fullscreen = false;
  int scale = 3;
  bool mute = false;
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::filesystem::path out = ".";
  std::optional<std::filesystem::path> wav;
  int firstRound = 1;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  int speed = 1;
};

// The data files a recording names with their checksums, as the game loads them.
constexpr const char* dataFileNames[] = {"DEDO.BIN", "teclaint.bin"};

// The one way the program reports a failure: a line on standard error, then the status.
int fail(ExitStatus status, const std::string& message) {
  std::cerr << "caza: " << message << "\n";
  return static_cast<int>(status);
}

// Runs the game on a machine whose backend is set; ends when the game ends or the player
// quits.
void play(game::Game& game) {
  try {
    game::runGame(game);
  } catch (const host::QuitRequested&) {
    // The window was closed: end at once.
  }
}

// The script (or recording) to run, read once through to find any fault before anything
// runs, then read again as the run goes: a recording of hours is never held in memory.
struct ScriptSource {
  std::filesystem::path file;
  std::optional<host::RecordingHeader> recording;
  std::shared_ptr<host::ScriptReader> reader;  // the second reading, for the run

  host::HeadlessBackend::ActionFeed feed() const {
    return [reader = reader] { return reader->next(); };
  }
};

std::unique_ptr<std::istream> openScript(const std::filesystem::path& file) {
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) return nullptr;
  return in;
}

// Reads and checks the script; on a fault, the status to end with.
std::optional<int> loadScript(const std::filesystem::path& file,
                              const std::filesystem::path& dataDir, ScriptSource& source) {
  auto in = openScript(file);
  if (!in) return fail(ExitStatus::badRequest, host::tr("cannot read the script ") + file.string());
  host::ScriptReader check(std::move(in));
  source.file = file;
  source.recording = check.recording();
  while (check.next()) {
  }
  if (check.failed()) {
    return fail(ExitStatus::badRequest, file.string() + ":" + std::to_string(check.error().line) +
                                            ": " + check.error().message);
  }
  if (source.recording) {
    for (const auto& [name, hash] : source.recording->dataFiles) {
      const auto have = host::dataFileChecksum(dataDir / name);
      if (have != hash) {
        return fail(ExitStatus::runFailed,
                    file.string() + host::tr(": the recording was made with other data files (") +
                        name + host::tr(" differs); it cannot be replayed with these"));
      }
    }
  }
  source.reader = std::make_shared<host::ScriptReader>(openScript(file));
  return std::nullopt;
}

host::StateProbe stateProbe(game::Game& game) {
  return {[&game] {
            host::StateHash hash;
            game::visitState(game, hash);
            hash("randomState", game.random.rawState());
            host::hashMachine(game.machine, hash);
            return hash.value();
          },
          [&game] { return std::string(game.screen); }};
}

host::RecordingHeader recordingHeader(const Options& o, const std::filesystem::path& dataDir) {
  host::RecordingHeader header;
  header.version = host::recordingFormatVersion;
  header.program = std::string("caza ") + CAZA_VERSION;
  header.firstRound = o.firstRound;
  for (const char* name : dataFileNames) {
    header.dataFiles.emplace_back(name, host::dataFileChecksum(dataDir / name).value_or(0));
  }
  return header;
}

int reportDivergence(const ScriptSource& source, const std::filesystem::path& out,
                     const host::ReplayDiverged& d) {
  return fail(ExitStatus::diverged,
              source.file.string() + ":" + std::to_string(d.line) +
                  host::tr(": the replay differs from the recording at unit ") +
                  std::to_string(d.unit) + " (" + host::tr("screen ") +
                  (d.screen.empty() ? "-" : d.screen) + "): " + host::tr("recorded ") +
                  host::hashText(d.recorded) + ", " + host::tr("replayed ") +
                  host::hashText(d.replayed) + host::tr("; the state of that moment is in ") +
                  (out / "divergence.json").string());
}

bool usableOutputFolder(const std::filesystem::path& out) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  return std::filesystem::is_directory(out);
}

// Runs the game with `top` as the machine's backend, recording it if asked.
int playOn(const Options& o, host::Machine& machine, game::Game& game, host::Backend& top,
           const std::filesystem::path& dataDir, const ScriptSource* source) {
  std::unique_ptr<host::Recorder> recorder;
  try {
    if (o.record) {
      recorder = std::make_unique<host::Recorder>(top, stateProbe(game), *o.record,
                                                  recordingHeader(o, dataDir));
      recorder->attach(machine);
    }
    machine.setBackend(recorder ? static_cast<host::Backend*>(recorder.get()) : &top);
    play(game);
    if (recorder) recorder->finish(machine);
  } catch (const host::ReplayDiverged& d) {
    machine.setBackend(nullptr);
    return reportDivergence(*source, o.out, d);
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
                                 game::Game& game, const std::filesystem::path& dataDir,
                                 ScriptSource& source) {
  if (auto status = loadScript(file, dataDir, source)) return status;
  if (source.recording) {
    game.settings.firstRound = static_cast<int16_t>(source.recording->firstRound);
  }
  if (!usableOutputFolder(o.out)) {
    return fail(ExitStatus::badRequest, "cannot use the output folder " + o.out.string());
  }
  return std::nullopt;
}

// What the script's snapshots and checks see of the game.
void wireState(host::HeadlessBackend& backend, game::Game& game) {
  backend.setStateFields([&game](host::JsonFields& out) { game::visitState(game, out); });
  backend.setStateProbe(stateProbe(game));
}

int runHeadless(const Options& o, host::Machine& machine, game::Game& game,
                const std::filesystem::path& dataDir) {
  ScriptSource source;
  if (auto status = prepareScript(o, *o.script, game, dataDir, source)) return *status;
  host::HeadlessBackend backend(source.feed(), o.out);
  wireState(backend, game);
  backend.setKeepSpeaker(o.wav.has_value());
  const int status = playOn(o, machine, game, backend, dataDir, &source);
  if (status != static_cast<int>(ExitStatus::ok) || !o.wav) return status;
  try {
    backend.writeWav(*o.wav, machine.unit());
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  return status;
}

#if CAZA_WINDOW
int runWindow(const Options& o, host::Machine& machine, game::Game& game,
              const std::filesystem::path& dataDir) {
  ScriptSource source;
  if (o.replay) {
    if (auto status = prepareScript(o, *o.replay, game, dataDir, source)) return *status;
  }
  host::SdlBackend window({.fullscreen = o.fullscreen,
                           .scale = o.scale,
                           .mute = o.mute,
                           .replay = o.replay.has_value(),
                           .speed = o.speed});
  std::string error;
  if (!window.open(machine, error)) return fail(ExitStatus::runFailed, error);
  if (!o.replay) return playOn(o, machine, game, window, dataDir, nullptr);
  host::HeadlessBackend player(source.feed(), o.out);
  wireState(player, game);
  player.setKeepSpeaker(false);
  host::ReplayBackend replay(player, window);
  return playOn(o, machine, game, replay, dataDir, &source);
}
#else
// Built with CAZA_WINDOW=OFF: there is no window to open, as on a machine without a display.
int runWindow(const Options&, host::Machine&, game::Game&, const std::filesystem::path&) {
  return fail(ExitStatus::runFailed,
              "this caza is built without the window (CAZA_WINDOW=OFF): run it with "
              "--headless --script FILE");
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"CAMPEONATO RURAL DE CAZA - a hunting championship for the PC", "caza"};
  app.set_version_flag("--version", std::string("caza ") + CAZA_VERSION);
  app.add_option("--data", o.data, "Folder holding DEDO.BIN and teclaint.bin");
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (Alt+Enter toggles)");
  app.add_option("--scale", o.scale, "Window size: 320x240 times N")->check(CLI::Range(1, 12));
  app.add_flag("--mute", o.mute, "No sound");
  app.add_option("--round", o.firstRound,
                 "Practice: the menu's \"1\" starts the championship at round N")
      ->check(CLI::Range(1, 5));
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window, from a script");
  auto* script = app.add_option("--script", o.script, "Script of timed key events (headless)");
  auto* out = app.add_option("--out", o.out, "Folder for the snapshots (headless; default: .)");
  auto* wav = app.add_option("--wav", o.wav, "Write the speaker's sound to a WAV file (headless)");
  app.add_option("--record", o.record,
                 "Record the session into FILE, a script that replays it exactly");
  auto* replay =
      app.add_option("--replay", o.replay, "Play a recording in the window (Esc ends it)");
  auto* speed =
      app.add_option("--speed", o.speed, "Replay N times faster (1 to 8)")->check(CLI::Range(1, 8));
  app.footer(
      host::keyHelp() + "\n\n" + host::exitStatusHelp +
      (CAZA_WINDOW ? "" : "\n\nThis build has no window (CAZA_WINDOW=OFF): only --headless runs."));
  script->needs(headless);
  headless->needs(script);
  wav->needs(headless);
  replay->excludes(headless);
  speed->needs(replay);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return static_cast<int>(ExitStatus::badRequest);
  }
  if (out->count() > 0 && !o.headless && !o.replay) {
    return fail(ExitStatus::badRequest, "--out is for --headless and --replay runs");
  }

  host::Machine machine;
  const std::filesystem::path dataDir = host::findDataDirectory(o.data);
  machine.setDataDirectory(dataDir);
  // The data files are loaded before any window opens.
  if (auto error = game::loadDataFiles(machine)) return fail(ExitStatus::runFailed, *error);

  game::Game game(machine);
  game.settings.firstRound = static_cast<int16_t>(o.firstRound);
  return o.headless ? runHeadless(o, machine, game, dataDir) : runWindow(o, machine, game, dataDir);
}
