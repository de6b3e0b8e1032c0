// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// --save: the text of the saved records and keys, and the program keeping them in a folder
// between runs, setting a damaged file aside.
#include "host/machine/saved_game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/files/save_file.h"
#include "tests/round_script.h"
#include "tests/run_caza.h"
#include "tests/save_scripts.h"

using testing_support::runCaza;
using testing_support::runCazaWithArgs;
using testing_support::scratchDir;

namespace {

host::SavedGame sample() {
  host::SavedGame s;
  s.names = {
      "PE\xA5"
      "A",
      "Pepe Got",
      "",
      " lead",
      "ZARPEKO",
      "x"};  // \xA5: N with tilde
  s.scores = {2995, 400, 0, 0, 0, 0};
  s.keys = {72, 80, 75, 77, 57, 59};
  return s;
}

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SavedGame, TextReadsBackAsWritten) {
  const host::SavedGame s = sample();
  const std::string text = host::toText(s);
  EXPECT_NE(text.find("record 1 2995 PEÑA\n"), std::string::npos) << text;
  EXPECT_NE(text.find("record 3 0\n"), std::string::npos) << "an empty name writes nothing";
  EXPECT_NE(text.find("key fire 57\n"), std::string::npos);
  std::string error;
  const auto back = host::fromText(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, s);
}

TEST(SavedGame, DamagedTextSaysWhereAndWhat) {
  const std::string good = host::toText(sample());
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    std::string text, error;
  } cases[] = {
      {"", "empty"},
      {"\n# only a comment\n\n", "empty"},
      {"\x89PNG\r\n", "line 1 '\\x89PNG\\x0D': not a caza save file"},
      {replaced("caza-save 1", "caza-save 2"),
       "line 2 'caza-save 2': a save format this caza does not know"},
      {replaced("record 2 400", "record 3 400"),
       "line 4 'record 3 400 Pepe Got': expected record 2"},
      {replaced("record 2 400", "record 2 40000"),
       "line 4 'record 2 40000 Pepe Got': a score must be 0 to 32767"},
      {replaced("record 2 400", "record 2 -1"),
       "line 4 'record 2 -1 Pepe Got': a score must be 0 to 32767"},
      {replaced("Pepe Got", "Pepe Gotera"),
       "line 4 'record 2 400 Pepe Gotera': a name must be at most eight printable characters"},
      {replaced("Pepe Got", "Pe\xC3"),
       "line 4 'record 2 400 Pe\\xC3': a name must be at most eight printable characters"},
      {replaced("Pepe Got", "Pe\xE2\x82\xAC"),  // a euro sign: not in the code page
       "line 4 'record 2 400 Pe\\xE2\\x82\\xAC': a name must be at most eight printable "
       "characters"},
      {replaced("key left 75", "key right 75"), "line 11 'key right 75': expected key left"},
      {replaced("key left 75", "key left 128"),
       "line 11 'key left 128': a key must be a scan code, 1 to 127"},
      {replaced("key left 75", "key left 75 76"),
       "line 11 'key left 75 76': more than the line should hold"},
      {replaced("key left 75", "key left 72"), "line 14: two controls share a key"},
      {replaced("key pause 59\n", ""), "line 13: six keys are needed"},
      // A terminal escape sequence, or a line of any length, is quoted harmless and short.
      {good + "\x1b]0;owned\x07\x1b[2J\n", "line 15 '\\x1B]0;owned\\x07\\x1B[2J': unknown line"},
      {good + std::string(100000, 'x') + "\n",
       "line 15 '" + std::string(40, 'x') + "...': unknown line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(host::fromText(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A championship's record and a redefined key, kept in a folder by one run and found there
// by the next.
TEST(SavedGame, RecordsAndKeysLastFromOneRunToTheNext) {
  const auto folder = scratchDir("save");
  const std::string saveArgs = "--save-dir '" + folder.string() + "'";
  const auto file = folder / host::saveFileName;

  // Run 1: a record under "Ana", and nothing more.
  testing_support::RoundScript first;
  first.afterPass(1).down("space").afterPass(1700).up("space");
  first.wait(120).tap("space").wait(20).type("Ana").tap("enter").wait(5).tap("space").wait(40);
  first.state("menu");
  const auto run1 = runCaza(first.text(), saveArgs);
  ASSERT_EQ(run1.exitStatus, 0) << run1.errors;
  const int score = run1.state("menu")["recordScores"][0];
  ASSERT_GT(score, 0);
  EXPECT_NE(slurp(file).find("record 1 " + std::to_string(score) + " Ana\n"), std::string::npos)
      << slurp(file);
  EXPECT_FALSE(std::filesystem::exists(folder / "records-and-keys.txt.new"));

  // Between the runs, the fire key becomes M (scan code 50) in the file itself.
  std::string text = slurp(file);
  text.replace(text.find("key fire 57"), 11, "key fire 50");
  std::ofstream(file, std::ios::trunc) << text;

  const auto run2 = runCaza("wait 5\nstate menu\n", saveArgs);
  ASSERT_EQ(run2.exitStatus, 0) << run2.errors;
  EXPECT_EQ(run2.errors, "");
  const auto st = run2.state("menu");
  EXPECT_EQ(st["recordNames"][0], "Ana");
  EXPECT_EQ(st["recordScores"][0], score);
  EXPECT_EQ(int{st["keyAddresses"][4]} - int{st["keyTableBase"]}, 50);
}

TEST(SavedGame, ADamagedFileIsReportedAndSetAsideNeverOverwritten) {
  const auto folder = scratchDir("save");
  const auto file = folder / host::saveFileName;
  const std::string saveArgs = "--save-dir '" + folder.string() + "'";
  for (const std::string damage : {"caza-save 1\nrecord 1 x\n", "not a save file\n"}) {
    std::ofstream(file) << damage;
    const auto run = runCaza("wait 5\nstate menu\n", saveArgs);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("is damaged"), std::string::npos) << run.errors;
    EXPECT_EQ(run.state("menu")["recordScores"], nlohmann::json({0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";
  }
  EXPECT_EQ(slurp(folder / "records-and-keys.txt.damaged"), "caza-save 1\nrecord 1 x\n");
  EXPECT_EQ(slurp(folder / "records-and-keys.txt.damaged-2"), "not a save file\n");
}

// The program may end (the window closed, a signal, here the script's end) while a screen
// has settled what it keeps but not yet handed over: the record whose name was taken while
// the end screen waits for the key that inserts it, or the six keys just chosen while the
// screen lingers. They are kept as the screen's end would have kept them; what is only
// half done is not.
TEST(SavedGame, WhatAScreenSettledIsKeptWhenTheProgramEndsBeforeItsEnd) {
  using testing_support::SaveScript;
  using Until = SaveScript::Until;
  std::string sixKeys = "wait 10\ntap 2\nwait 20\n", fiveKeys;
  for (const char* key : {"q", "a", "o", "p", "m", "h"}) {
    fiveKeys = sixKeys;
    sixKeys += std::string("tap ") + key + "\nwait 3\n";
  }
  struct Case {
    std::string name, script;
    std::string screen;  // where the program ended
    std::string kept;    // a line of the file afterwards; empty: no file at all
  } cases[] = {
      {"name taken", SaveScript().championship("Ana", Until::nameEntered).state("end").text(),
       "recordEntry", " Ana\n"},
      {"name not yet entered",
       SaveScript().championship("Ana", Until::nameTyped).state("end").text(), "recordEntry", ""},
      {"six keys chosen", sixKeys + "state end\n", "redefineKeys",
       "key up 16\nkey down 30\nkey left 24\nkey right 25\nkey fire 50\nkey pause 35\n"},
      {"five keys chosen", fiveKeys + "state end\n", "redefineKeys", ""},
  };
  for (const Case& c : cases) {
    const auto folder = scratchDir("save");
    const auto run = runCaza(c.script, "--save-dir '" + folder.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << c.name << ": " << run.errors;
    const auto end = run.state("end");
    EXPECT_EQ(end["screen"], c.screen) << c.name;
    EXPECT_EQ(end["recordScores"], nlohmann::json({0, 0, 0, 0, 0, 0})) << "the game's own table";
    const auto file = folder / host::saveFileName;
    if (c.kept.empty()) {
      EXPECT_FALSE(std::filesystem::exists(file)) << c.name << ": " << slurp(file);
    } else {
      EXPECT_NE(slurp(file).find(c.kept), std::string::npos) << c.name << ": " << slurp(file);
    }
  }
}

// SIGTERM, SIGINT or SIGHUP while the end screen waits after the name: the record is kept, and the
// program ends as a closed window does.
TEST(SavedGame, AStopSignalWhileTheEndScreenWaitsKeepsTheRecord) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const auto folder = scratchDir("save");
    const auto script = folder.parent_path() / "signal.script";
    std::ofstream(script) << testing_support::SaveScript()
                                 .championship("Sol",
                                               testing_support::SaveScript::Until::nameEntered)
                                 .state("named")
                                 .wait(6'000'000)  // some 90 hours, within a script's bounds
                                 .text();
    const auto outFolder = scratchDir("out");
    const pid_t child = testing_support::startHeadless(script, outFolder, folder);
    // The state written after the name tells that the end screen waits.
    testing_support::waitForFile(outFolder / "named.json");
    EXPECT_FALSE(std::filesystem::exists(folder / host::saveFileName)) << "not inserted yet";
    ::kill(child, signal);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << signal << ": " << raw;
    EXPECT_NE(slurp(folder / host::saveFileName).find(" Sol\n"), std::string::npos) << signal;
  }
}

// Three programs keep their records in one folder at the same moment, two championships
// each: every record is in the file, once, whoever wrote last.
TEST(SavedGame, ProgramsSavingAtOnceLoseNothing) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto folder = scratchDir("shared-save");
    std::string command;
    for (const char* player : {"A", "B", "C"}) {
      const auto script = folder.parent_path() / (std::string(player) + ".script");
      std::ofstream(script) << testing_support::SaveScript()
                                   .championship(player + std::string("1"))
                                   .championship(player + std::string("2"))
                                   .text();
      command += "'" + (testing_support::buildDir() / "caza").string() + "' --headless --script '" +
                 script.string() + "' --out '" + folder.parent_path().string() + "' --save-dir '" +
                 folder.string() + "' & ";
    }
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    std::string error;
    const auto saved = host::fromText(slurp(folder / host::saveFileName), error);
    ASSERT_TRUE(saved) << error;
    auto names = saved->names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::array<std::string, 6>{"A1", "A2", "B1", "B2", "C1", "C2"}))
        << slurp(folder / host::saveFileName);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name, host::saveFileName) << "left behind";
    }
  }
}

// A wrapper starts caza with --save; a --no-save after it has the last word, and the other
// way round.
TEST(SavedGame, TheLastOfSaveAndNoSaveDecides) {
  const std::string script = testing_support::SaveScript().championship("Ana").text();
  for (const auto& [args, saves] : std::vector<std::pair<std::string, bool>>{
           {"--save-dir DIR --no-save", false},
           {"--no-save --save-dir DIR", true},
           {"--save --no-save --save-dir DIR --no-save", false},
       }) {
    const auto folder = scratchDir("save");
    std::string line = args;
    line.replace(line.find("DIR"), 3, "'" + folder.string() + "'");
    const auto run = runCaza(script, line);
    ASSERT_EQ(run.exitStatus, 0) << args << ": " << run.errors;
    EXPECT_EQ(std::filesystem::exists(folder / host::saveFileName), saves) << args;
  }
}

// The desktop entry and play.sh start caza with --save-by-default: records and keys are
// kept unless the options were set not to, and --save or --no-save decide for one run. A
// run that saves looks for its folder before any window opens: with a data folder that
// cannot be made, it says so, where one that keeps nothing goes on to the (missing) display.
// A file from when every setting was written, chosen or not, says nothing of `save`.
TEST(SavedGame, SaveByDefaultFollowsTheSettingsUnlessTheCommandLineSays) {
  struct Case {
    const char* settings;  // nullptr: no settings file
    const char* args;
    bool saves;
  } cases[] = {
      {nullptr, "--save-by-default", true},
      {"volume=40\n", "--save-by-default", true},
      {"save=false\n", "--save-by-default", false},
      // As every setting was written, chosen or not, while the entry gave --save.
      {"# caza's settings, kept by its options (F10). A setting given on the command line\n"
       "# holds for that run only.\nvolume=100\nsave=false\n",
       "--save-by-default", true},
      {"save=false\n", "--save-by-default --save", true},
      {"save=true\n", "--save-by-default --no-save", false},
      {nullptr, "", false},
      {"save=true\n", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings ? c.settings : "no file ") + c.args);
    const auto home = scratchDir("home");
    const auto settings = home / "config" / "caza" / "settings.ini";
    std::filesystem::create_directories(settings.parent_path());
    if (c.settings) std::ofstream(settings) << c.settings;
    std::ofstream(home / "not-a-folder") << "";
    const auto run = testing_support::runCazaInEnvironment(
        "LC_ALL=C DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= XDG_CONFIG_HOME='" +
            (home / "config").string() + "' XDG_DATA_HOME='" + (home / "not-a-folder").string() +
            "/data'",
        c.args);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_EQ(run.errors.find("cannot use the save folder") != std::string::npos, c.saves)
        << run.errors;
    if (c.settings) {
      EXPECT_EQ(slurp(settings), c.settings) << "the run wrote its own choice";
    }
  }
}

TEST(SavedGame, AHeadlessRunSavesOnlyIntoAFolderItIsGiven) {
  const auto run = runCazaWithArgs("--headless --script /dev/null --save");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.errors.find("--save-dir"), std::string::npos) << run.errors;
}

}  // namespace
