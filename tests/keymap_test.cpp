// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// Remapping the keyboard without a rebuild: caza --keymap reads a keyboard map's text in
// place of teclaint.bin, and caza-keymap compiles one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/run_caza.h"

using testing_support::buildDir;
using testing_support::runCaza;
using testing_support::scratchDir;

namespace {

std::filesystem::path mapFile(const std::string& text) {
  const auto file = scratchDir("map") / "map.txt";
  std::ofstream(file) << text;
  return file;
}

// The key a window reports as usage 0x04 (A) is tapped at the main menu.
const char* tapA = "wait 5\nhid 4\nwait 40\nstate after\n";

TEST(Keymap, ARemappedKeyDrivesTheMenu) {
  // A is nothing to the menu with the usual map; mapped to the key 1 it starts the game.
  EXPECT_EQ(runCaza(tapA).state("after")["screen"], "mainMenu");
  const auto map = mapFile("# A plays as 1\n0x04  2   # A\n");
  const auto run = runCaza(tapA, "--keymap '" + map.string() + "'");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("after")["screen"], "roundLoop");
  // The map stands in for teclaint.bin: the data folder need not have it.
  const auto data = scratchDir("data");
  std::filesystem::copy_file(buildDir() / "DEDO.BIN", data / "DEDO.BIN");
  EXPECT_EQ(runCaza(tapA, "--keymap '" + map.string() + "' --data '" + data.string() + "'")
                .state("after")["screen"],
            "roundLoop");
}

TEST(Keymap, ABadLineIsNamedAndEndsTheProgramWithStatusOne) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"0x04 2\n\n0x05 200\n", 3},  // scan code out of range
      {"0x04 2\n0x100 2\n", 2},     // usage out of range
      {"4\n", 1},                   // no scan code
      {"4 2 9\n", 1},               // a third field
      {"0x04 2x\n", 1},             // not a number
      {"-1 2\n", 1},
  };
  for (const auto& c : cases) {
    const auto map = mapFile(c.text);
    const std::string where = map.string() + ":" + std::to_string(c.line) + ": ";
    const auto run = runCaza("wait 1\n", "--keymap '" + map.string() + "'");
    EXPECT_EQ(run.exitStatus, 1) << c.text;
    EXPECT_EQ(run.errors, "caza: " + where + "expected a usage 0-255 and a scan code 0-127\n")
        << c.text;
    // The compiler reads the same text the same way.
    const std::string compile = "LC_ALL=C '" + (buildDir() / "caza-keymap").string() + "' '" +
                                map.string() + "' /dev/null 2>/dev/null";
    EXPECT_NE(std::system(compile.c_str()), 0) << c.text;
  }
  const auto missing = runCaza("wait 1\n", "--keymap /no/such/map.txt");
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(
      missing.errors,
      "caza: cannot read the keyboard map /no/such/map.txt: there is no such file or folder\n");
}

TEST(Keymap, TheCompilerBuildsTheUsualTeclaintBinAndExplainsItself) {
  const auto out = scratchDir("compiled") / "teclaint.bin";
  const std::string tool = "LC_ALL=C '" + (buildDir() / "caza-keymap").string() + "'";
  ASSERT_EQ(std::system(
                (tool + " '" CAZA_SOURCE_DIR "/assets/keymap.txt' '" + out.string() + "'").c_str()),
            0);
  std::ifstream built(out, std::ios::binary), usual(buildDir() / "teclaint.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(built), {}),
            std::string(std::istreambuf_iterator<char>(usual), {}));
  EXPECT_EQ(std::system((tool + " --help | grep -q 'Usage: caza-keymap MAP OUT'").c_str()), 0);
  EXPECT_EQ(WEXITSTATUS(std::system((tool + " 2>/dev/null").c_str())), 2);
}

}  // namespace
