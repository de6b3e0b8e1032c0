// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The championship in play kept beside the saves: a program killed in the middle of a round
// leaves it, --resume replays it to where it stopped and goes on, and the whole is one
// session; a program that ends as it should leaves nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/run_caza.h"

using testing_support::runCazaWithArgs;
using testing_support::scratchDir;
using testing_support::slurp;

namespace {

constexpr const char* keptName = "championship-in-play.caza";

// Into round 1, a step of the sight and a shot, then the game's pause, held for some 90
// hours of game time: the program is still in the round when it is killed.
constexpr const char* intoRound1 =
    "wait 5\ntap 1\nwait 60\ndown right\nwait 20\nup right\ntap space\nwait 30\ntap p\n"
    "state paused\nwait 6000000\n";

std::string lastLine(const std::string& text) {
  const size_t end = text.rfind('\n', text.size() - 2);
  return text.substr(end + 1, text.size() - end - 2);
}

std::string hashOf(const testing_support::Run& run) {
  return run.output.substr(0, run.output.find('\n'));
}

// Runs the script with `folder` as its save folder and kills it with SIGKILL once the round
// is paused and its kept recording has grown past that point.
void killMidRound(const std::filesystem::path& folder) {
  const auto script = folder.parent_path() / "into-round-1.script";
  std::ofstream(script) << intoRound1;
  const auto outFolder = scratchDir("out");
  const pid_t child = testing_support::startHeadless(script, outFolder, folder);
  ASSERT_TRUE(testing_support::waitForFile(outFolder / "paused.json"));
  const auto sizeThen = std::filesystem::file_size(folder / keptName);
  for (int i = 0; i < 2000 && std::filesystem::file_size(folder / keptName) < sizeThen + 1000;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  ASSERT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) << raw;
}

TEST(Resume, AKilledRoundGoesOnWhereItStoppedAsOneSession) {
  const auto folder = scratchDir("save");
  killMidRound(folder);
  const std::string kept = slurp(folder / keptName);
  ASSERT_NE(kept.find("down 25"), std::string::npos) << "the pause was kept";
  // The last line written before the kill is a check of the paused round.
  const std::string last = lastLine(kept);
  ASSERT_EQ(last.rfind("check ", 0), 0u) << last;

  // A run that is not told to go on says it could, and leaves the kept one alone.
  const auto plain = folder.parent_path() / "menu.script";
  std::ofstream(plain) << "wait 5\n";
  const auto told = runCazaWithArgs("--headless --script '" + plain.string() + "' --save-dir '" +
                                    folder.string() + "'");
  EXPECT_EQ(told.exitStatus, 0) << told.errors;
  EXPECT_EQ(told.errors, "caza: a championship cut short is kept: caza --resume goes on with it\n");
  EXPECT_EQ(slurp(folder / keptName), kept);

  // Going on: the first state is the one the last check saw, the pause is lifted and the
  // round played on.
  const auto more = folder.parent_path() / "more.script";
  std::ofstream(more) << last << "\nwait 2\ntap p\nwait 100\ntap space\nwait 50\n";
  const auto recording = folder.parent_path() / "whole.caza";
  const auto resumed =
      runCazaWithArgs("--headless --script '" + more.string() + "' --save-dir '" + folder.string() +
                      "' --resume --record '" + recording.string() + "' --print-hash");
  ASSERT_EQ(resumed.exitStatus, 0) << resumed.errors;
  EXPECT_NE(resumed.errors.find("the championship goes on where it stopped"), std::string::npos)
      << resumed.errors;
  EXPECT_FALSE(std::filesystem::exists(folder / keptName)) << "it ended as it should";

  // The recording starts as the kept one did and replays, every check holding, to the
  // resumed game's end.
  const std::string whole = slurp(recording);
  EXPECT_EQ(whole.substr(0, kept.size() - last.size() - 1),
            kept.substr(0, kept.size() - last.size() - 1));
  const auto replayed =
      runCazaWithArgs("--headless --script '" + recording.string() + "' --print-hash");
  ASSERT_EQ(replayed.exitStatus, 0) << replayed.errors;
  EXPECT_EQ(hashOf(replayed), hashOf(resumed));
  EXPECT_NE(hashOf(resumed), "");
}

// Runs that end as they should keep nothing, and --resume then says there is nothing.
TEST(Resume, NothingIsKeptOnceTheProgramEndsAsItShould) {
  struct Case {
    const char* what;
    const char* options;
  };
  for (const Case& c :
       {Case{"the script ends in the round", ""}, Case{"a practice round", "--round 2"}}) {
    const auto folder = scratchDir("save");
    const auto script = folder.parent_path() / "round.script";
    std::ofstream(script) << "wait 5\ntap 1\nwait 200\ntap space\nwait 100\n";
    const auto run = runCazaWithArgs("--headless --script '" + script.string() + "' --save-dir '" +
                                     folder.string() + "' " + c.options);
    EXPECT_EQ(run.exitStatus, 0) << c.what << ": " << run.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / keptName)) << c.what;
    const auto resume = runCazaWithArgs("--headless --script '" + script.string() +
                                        "' --save-dir '" + folder.string() + "' --resume");
    EXPECT_EQ(resume.exitStatus, 1) << c.what;
    EXPECT_EQ(resume.errors, "caza: no championship cut short is kept in " + folder.string() + "\n")
        << c.what;
  }
}

}  // namespace
