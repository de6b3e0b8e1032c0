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
#include "host/help_text.h"
#include "host/messages.h"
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
  std::optional<std::filesystem::path> keymap;
};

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

int runHeadless(const Options& o, host::Machine& machine, game::Game& game) {
  std::ifstream in(*o.script);
  if (!in)
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("cannot read the script %s"), o.script->c_str()));
  std::stringstream text;
  text << in.rdbuf();
  host::ScriptError error;
  auto script = host::parseScript(text.str(), error);
  if (!script) {
    return fail(ExitStatus::badRequest,
                o.script->string() + ":" + std::to_string(error.line) + ": " + error.message);
  }
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  if (!std::filesystem::is_directory(o.out)) {
    return fail(ExitStatus::badRequest,
                host::formatMessage(host::tr("cannot use the output folder %s"), o.out.c_str()));
  }
  host::HeadlessBackend backend(std::move(*script), o.out);
  backend.setStateFields([&game](host::JsonFields& out) { game::visitState(game, out); });
  machine.setBackend(&backend);
  try {
    play(game);
    if (o.wav) backend.writeWav(*o.wav, machine.unit());
  } catch (const std::runtime_error& e) {
    return fail(ExitStatus::runFailed, e.what());
  }
  return static_cast<int>(ExitStatus::ok);
}

#if CAZA_WINDOW
int runWindow(const Options& o, host::Machine& machine, game::Game& game) {
  host::SdlBackend backend({o.fullscreen, o.scale, o.mute});
  std::string error;
  if (!backend.open(machine, error)) return fail(ExitStatus::runFailed, error);
  machine.setBackend(&backend);
  play(game);
  machine.setBackend(nullptr);
  return static_cast<int>(ExitStatus::ok);
}
#else
// Built with CAZA_WINDOW=OFF: there is no window to open, as on a machine without a display.
int runWindow(const Options&, host::Machine&, game::Game&) {
  return fail(ExitStatus::runFailed,
              host::tr("this caza is built without the window (CAZA_WINDOW=OFF): run it with "
                       "--headless --script FILE"));
}
#endif

}  // namespace

int main(int argc, char** argv) {
  host::startMessages();
  Options o;
  CLI::App app{host::tr("CAMPEONATO RURAL DE CAZA - a hunting championship for the PC"), "caza"};
  host::translateHelp(app);
  app.set_version_flag("--version", host::versionText(CAZA_VERSION),
                       host::tr("Show the version and the licence, and exit"));
  app.add_option("--data", o.data, host::tr("Folder holding DEDO.BIN and teclaint.bin"))
      ->type_name("DIR");
  app.add_flag("--fullscreen", o.fullscreen, host::tr("Start in full screen (Alt+Enter toggles)"));
  app.add_option("--scale", o.scale, host::tr("Window size: 320x240 times N (1-12)"))
      ->check(host::wholeNumberFrom(1, 12))
      ->type_name("N");
  app.add_flag("--mute", o.mute, host::tr("No sound"));
  app.add_option("--round", o.firstRound,
                 host::tr("Practice: the menu's \"1\" starts the championship at round N (1-5)"))
      ->check(host::wholeNumberFrom(1, 5))
      ->type_name("N");
  auto* headless =
      app.add_flag("--headless", o.headless, host::tr("Run without a window, from a script"));
  auto* script =
      app.add_option("--script", o.script, host::tr("Script of timed key events (headless)"))
          ->type_name("FILE");
  auto* out =
      app.add_option("--out", o.out, host::tr("Folder for the snapshots (headless; default: .)"))
          ->type_name("DIR");
  auto* wav =
      app.add_option("--wav", o.wav, host::tr("Write the speaker's sound to a WAV file (headless)"))
          ->type_name("FILE");
  // Remapping the keyboard without a rebuild.
  app.add_option("--keymap", o.keymap, host::tr("Keyboard map to read in place of teclaint.bin"))
      ->type_name("FILE");
  app.footer(
      host::keyHelp() + "\n\n" + host::tr(host::exitStatusHelp) +
      (CAZA_WINDOW
           ? ""
           : std::string("\n\n") +
                 host::tr("This build has no window (CAZA_WINDOW=OFF): only --headless runs.")));
  script->needs(headless);
  headless->needs(script);
  out->needs(headless);
  wav->needs(headless);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return static_cast<int>(ExitStatus::badRequest);
  }

  host::Machine machine;
  machine.setDataDirectory(host::findDataDirectory(o.data));
  // The data files are loaded before any window opens.
  if (auto error = game::loadDataFiles(machine, o.keymap))
    return fail(ExitStatus::runFailed, *error);

  game::Game game(machine);
  game.settings.firstRound = static_cast<int16_t>(o.firstRound);
  return o.headless ? runHeadless(o, machine, game) : runWindow(o, machine, game);
}
