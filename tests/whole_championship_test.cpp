// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// A whole championship, played well: five rounds, the congratulation, the end screen, a
// name typed and the record table showing it. The bot plays it in-process; the real
// program then plays its recorded keys again, headless, and must end the same way.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/game_state.h"
#include "frame/screens.h"
#include "host/headless/headless_backend.h"
#include "tests/hunter_bot.h"
#include "tests/play_with_bot.h"
#include "tests/run_caza.h"

namespace {

TEST(WholeChampionship, FivePassedRoundsTheCongratulationAndTheRecordTable) {
  host::Machine m;
  m.setDataDirectory(CAZA_BUILD_DIR);
  ASSERT_FALSE(game::loadDataFiles(m));
  game::Game g(m);
  testing_support::HunterBot bot(g, "bot");
  std::vector<std::pair<int, int>> perRound;  // (round, overall)
  testing_support::playWithBot(g, bot, [&](game::Screen ran, int round) {
    if (ran == game::Screen::ShowRoundResults)
      perRound.push_back({round, g.results.overallPercent});
  });
  for (const auto& [round, overall] : perRound)
    std::cout << "round " << round << ": " << overall << "%\n";
  ASSERT_EQ(perRound.size(), 5u) << "the bot did not pass every round";
  EXPECT_GE(g.championship.championshipScore, 2500 + 5 * 5 * 75);
  EXPECT_EQ(g.records.recordNames[0], "bot");

  // The real program, given the same keys, plays the same championship.
  const std::string script = bot.script() + "units 64\nsnap table\n";
  const auto run = testing_support::runCaza(script);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto table = run.state("table");
  EXPECT_EQ(table["screen"], "showRecordTable");
  EXPECT_EQ(table["recordScores"][0], g.records.recordScores[0]);
  EXPECT_EQ(run.rows("table")[10].substr(10, 8), " 1 - bot");
}

}  // namespace
