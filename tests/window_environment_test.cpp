// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The window in odd surroundings, through the real program: no display at all, the X
// server taking the window away, no sound device. Each ends with a plain status and at
// most the game's own one-line notices. The window cases need Xvfb and xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::leakCheckEnvironment;
using testing_support::scratchDir;
using testing_support::WindowSession;

namespace {

using Clock = std::chrono::steady_clock;

std::string slurp(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Ending {
  int exitStatus = -1;
  std::string errors;
};

// Opens the window on `display` (caza with `args`, and `settings` as its settings.ini), waits
// for it to show the menu, does `action` to it with xdotool (WINDOW stands for its id) or
// calls `instead`, and waits for the program to end.
Ending closeWindow(const std::string& display, const std::string& action,
                   const std::string& args = "", const std::function<void()>& instead = {},
                   const std::string& settings = "") {
  const auto dir = scratchDir("window");
  if (!settings.empty()) {
    std::filesystem::create_directories(dir / "config" / "caza");
    std::ofstream(dir / "config" / "caza" / "settings.ini") << settings;
  }
  const auto errFile = dir / "stderr.txt";
  // Settings of the test's own, never the user's.
  const std::string env = "DISPLAY=" + display + " XDG_CONFIG_HOME='" + (dir / "config").string() +
                          "' " + leakCheckEnvironment();
  const pid_t game = ::fork();
  if (game == 0) {
    const std::string command = "exec env " + env + " '" + (buildDir() / "caza").string() + "' " +
                                args + " 2>'" + errFile.string() + "' >/dev/null";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string xdotool = "DISPLAY=" + display + " xdotool ";
  // SDL opens the window anew as it starts drawing, and a search that meets a window as it
  // goes ends in an X error: it is tried again until it finds one, and again once the game
  // is on its menu, for the window that stayed.
  const auto findWindow = [&](int seconds) {
    const std::string find = "until " + xdotool + "search --limit 1 --name 'CAMPEONATO RURAL' > '" +
                             (dir / "id").string() + "' 2>/dev/null; do sleep 0.1; done";
    return std::system(
               ("timeout " + std::to_string(seconds) + " sh -c \"" + find + "\"").c_str()) == 0;
  };
  Ending ending;
  if (!findWindow(20)) {
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    ending.errors = "the window never showed: " + slurp(errFile);
    return ending;
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // to the menu
  findWindow(5);
  std::string id = slurp(dir / "id");
  id.erase(id.find_last_not_of("\n") + 1);
  if (instead) {
    instead();
  } else {
    std::string command = action;
    for (size_t at; (at = command.find("WINDOW")) != std::string::npos;) command.replace(at, 6, id);
    std::system((xdotool + command + " >/dev/null 2>&1").c_str());
  }
  const auto start = Clock::now();
  int raw = 0;
  while (::waitpid(game, &raw, WNOHANG) == 0) {
    if (Clock::now() - start > std::chrono::seconds(15)) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &raw, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ending.exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  ending.errors = slurp(errFile);
  return ending;
}

// What a window run may say on its own: that it has no sound, in one line.
void expectOnlyTheSoundNotice(const std::string& errors) {
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("caza: no sound (", 0), 0u) << errors;
  }
  EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(WindowEnvironment, WithoutADisplayTheProgramEndsAtOnceAndPointsToHeadless) {
  // A driver named that shows nothing is no display either: the window would run unseen.
  for (const char* display : {"", "DISPLAY=:987", "SDL_VIDEODRIVER=offscreen",
                              "SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=dummy,offscreen"}) {
    const auto errFile = scratchDir("err") / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + leakCheckEnvironment() +
                                " " + display + " timeout 10 '" + (buildDir() / "caza").string() +
                                "' 2>'" + errFile.string() + "' >/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1) << display;
    const std::string errors = slurp(errFile);
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

TEST(WindowEnvironment, TheServerTakingTheWindowAwayIsAClose) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  const WindowSession display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // Esc on the menu is the game's own way out (pressed again, in case the first only ended
  // the start-up); the others are the server's.
  for (const char* action : {"windowclose WINDOW", "windowkill WINDOW",
                             "windowfocus --sync WINDOW key --delay 1000 Escape Escape"}) {
    const Ending ending = closeWindow(display.name(), action);
    EXPECT_EQ(ending.exitStatus, 0) << action << ": " << ending.errors;
    // At once; the sanitizer build's leak check at the end takes a second or two.
    expectOnlyTheSoundNotice(ending.errors);
  }
}

// The server ending under the game (killed, or its session over) is a close like the
// others: the recording still gets its end line and the program its own ending, status 0.
TEST(WindowEnvironment, TheServerEndingStillEndsTheRecording) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  WindowSession display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const auto recording = scratchDir("recording") / "game.caza";
  const Ending ending = closeWindow(display.name(), "", "--record '" + recording.string() + "'",
                                    [&display] { display.endServer(); });
  EXPECT_EQ(ending.exitStatus, 0) << ending.errors;
  // The game's own lines: the sound notice at most (Xlib may say something of the end).
  std::istringstream lines(ending.errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("caza: ", 0) == 0) {
      EXPECT_EQ(line.rfind("caza: no sound (", 0), 0u) << line;
    }
  }
  const std::string text = slurp(recording);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "end\n")
      << text.substr(text.size() > 200 ? text.size() - 200 : 0);
}

// Keys chosen are kept at once with --save, though the screen lingers two seconds before it
// hands over: the window closed within them loses nothing.
TEST(WindowEnvironment, KeysChosenJustBeforeTheWindowGoesAreKept) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  const WindowSession display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // (A killed connection loses the key events not yet read, so on a loaded machine the
  // last keys may never reach the game: that way out is left to the server-ending test.)
  for (const char* end : {"windowclose WINDOW"}) {
    const auto folder = scratchDir("save");
    const Ending ending = closeWindow(display.name(),
                                      std::string("windowfocus --sync WINDOW key 2 sleep 1.5 key "
                                                  "--delay 500 q a o p m h sleep 1.5 ") +
                                          end,
                                      "--mute --save-dir '" + folder.string() + "'");
    EXPECT_EQ(ending.exitStatus, 0) << end << ": " << ending.errors;
    const std::string kept = slurp(folder / "records-and-keys.txt");
    EXPECT_NE(kept.find("key up 16\nkey down 30\nkey left 24\nkey right 25\nkey fire 50\n"),
              std::string::npos)
        << end << ": " << kept << ending.errors;
  }
}

// A setting the file turned off comes back for one run with its opposite flag, and of a flag
// and its opposite the later one holds.
TEST(WindowEnvironment, TheOppositeFlagUndoesTheSettingsFileForOneRun) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  const WindowSession display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  struct Case {
    std::string args;
    bool muted;
  };
  for (const Case& c : {Case{"", true}, Case{"--no-mute", false}, Case{"--no-mute --mute", true},
                        Case{"--mute --no-mute", false}}) {
    const Ending ending =
        closeWindow(display.name(), "windowclose WINDOW", c.args, {}, "mute=true\n");
    EXPECT_EQ(ending.exitStatus, 0) << c.args << ": " << ending.errors;
    EXPECT_EQ(ending.errors.find("no sound (--mute)") != std::string::npos, c.muted)
        << c.args << ": " << ending.errors;
  }
}

// A recording changed while its first reading checks it is found changed as the window's
// replay begins to read it again: status 2 and the plain message, as headless.
TEST(WindowEnvironment, ARecordingChangedWhileItIsCheckedEndsTheReplay) {
  if (!installed("Xvfb")) GTEST_SKIP() << "needs Xvfb";
  const WindowSession display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const auto dir = scratchDir("replay");
  std::string text;
  for (int i = 0; i < 3'000'000; ++i) text += "wait 1\n";  // some 21 MB: a long check
  const auto recording = dir / "r.caza";
  std::ofstream(recording, std::ios::binary) << text;
  const auto run = testing_support::runCazaWhileChanging(
      recording,
      "LC_ALL=C DISPLAY=" + display.name() + " XDG_CONFIG_HOME='" + (dir / "config").string() +
          "' " + leakCheckEnvironment(),
      "--mute --replay '" + recording.string() + "'");
  EXPECT_EQ(run.exitStatus, 2) << run.errors;
  EXPECT_NE(run.errors.find("r.caza changed while it was played; the run ends"), std::string::npos)
      << run.errors;
}

}  // namespace
