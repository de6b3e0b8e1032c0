// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The championship's screens: the results and verdict, the end screen, the name entry
// and the record table, through the real program; and the way through five rounds.
#include "championship/championship.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/screens.h"
#include "host/headless/headless_backend.h"
#include "round/round.h"
#include "tests/round_script.h"
#include "tests/run_caza.h"

using testing_support::RoundScript;
using testing_support::runCaza;

namespace {

// Round 1 played with the fire key held from the start and the sight left in the middle:
// it fails, and its score makes the first record of the run.
RoundScript failedFirstRound() {
  RoundScript s;
  s.afterPass(1).down("space").afterPass(1700).up("space");
  return s;
}

TEST(Championship, AFailedRoundShowsItsFiguresTheVerdictAndTheEndScreen) {
  RoundScript s = failedFirstRound();
  s.wait(40).snap("results").tap("space").wait(100).snap("hold");
  s.wait(20).tap("space").wait(20).snap("end");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;

  const auto st = run.state("results");
  ASSERT_EQ(st["screen"], "judgeRound");
  EXPECT_EQ(st["videoMode"], "text80");
  const int launched = st["platesLaunched"], hits = st["platesHit"], shots = st["shotsFired"];
  ASSERT_GT(launched, 0);
  const int overall = st["overallPercent"];
  EXPECT_EQ(overall, 100 * hits / launched);
  EXPECT_FALSE(st["roundPassed"]);
  EXPECT_EQ(st["championshipScore"], 5 * overall);

  const auto rows = run.rows("results");
  const auto attrs = run.attrs("results");
  auto number = [](int v) { return " " + std::to_string(v) + " "; };
  EXPECT_EQ(rows[0].substr(0, 23), "    RESULTADOS RONDA 1 ");
  EXPECT_EQ(attrs[0].substr(0, 2 * 58), [] {
    std::string s;
    for (int i = 0; i < 58; ++i) s += "2F";
    return s;
  }()) << "the green bar spans columns 1-58";
  EXPECT_EQ(rows[2].substr(0, 22), " - DISPAROS EFECTUADOS");
  EXPECT_EQ(rows[2].substr(28, number(shots).size()), number(shots));
  const std::string hitsText = number(hits) + "  (" + number(overall) + "% )";
  EXPECT_EQ(rows[4].substr(28, hitsText.size()), hitsText);
  const std::string missText = number(launched - hits) + "  (" + number(100 - overall) + "% )";
  EXPECT_EQ(rows[6].substr(28, missText.size()), missText);
  EXPECT_EQ(rows[8].substr(28, number(launched).size()), number(launched));
  EXPECT_EQ(rows[12].substr(5, 41), "BLANCO    SALEN     DADOS     EFECTIVIDAD");
  EXPECT_EQ(rows[14].substr(15, number(launched).size()), number(launched));
  EXPECT_EQ(rows[14].substr(39, number(overall).size() + 1), number(overall) + "%");
  EXPECT_EQ(rows[16].substr(0, 43), "     CONEJOS    0          -             - ");
  EXPECT_EQ(rows[18].substr(0, 43), "     PATOS      0          -             - ");
  EXPECT_EQ(rows[20].substr(0, 45),
            " ¡¡¡ NO CONSEGUISTE SUPERAR LA RONDA 1 !!!");  // UTF-8: 2 bytes a ¡
  EXPECT_EQ(attrs[20].substr(0, 2), "8F") << "the verdict blinks";
  EXPECT_EQ(attrs[14].substr(10, 2), "0B");

  // A key during the 4-second hold does nothing; after it, a fresh press goes on.
  EXPECT_EQ(run.state("hold")["screen"], "judgeRound");
  const auto end = run.rows("end");
  EXPECT_EQ(run.state("end")["screen"], "recordEntry");
  EXPECT_EQ(end[7], std::string(15, ' ') + "- F I N -" + std::string(16, ' '));
  const std::string points = "PUNTOS: " + number(5 * overall);
  EXPECT_EQ(end[11].substr(13), points + std::string(40 - 13 - points.size(), ' '));
  EXPECT_EQ(end[13].substr(10, 20), "!!! NUEVO RECORD !!!");
  EXPECT_EQ(end[15].substr(4, 21), "INTRODUCE TU NOMBRE: ");
}

TEST(Championship, ANewRecordTakesTheTypedNameAndTheTableShowsIt) {
  RoundScript s = failedFirstRound();
  s.wait(120).tap("space").wait(20);
  s.type(" Pepe Gotera, el de los recados").snap("typed").tap("enter").wait(5);
  s.snap("named").wait(30).state("stillThere").tap("space").wait(40);
  s.tap("4").wait(5).snap("table").tap("space").wait(30);
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  // Echoed from column 26 and on into row 17, then covered: row 16, and as many cells of
  // row 17 as the name had before its cut (11); the rest of the echo stays.
  EXPECT_EQ(run.rows("typed")[15].substr(4), "INTRODUCE TU NOMBRE:  Pepe Gotera, e");
  EXPECT_EQ(run.attrs("typed")[15].substr(50, 2), "02");
  EXPECT_EQ(run.rows("named")[15], std::string(40, ' '));
  EXPECT_EQ(run.rows("named")[16], std::string(11, ' ') + "cados" + std::string(24, ' '));
  EXPECT_EQ(run.state("named")["playerName"], "Pepe Got");
  // The Enter that ended the name is not the key press that leaves the screen.
  EXPECT_EQ(run.state("stillThere")["screen"], "recordEntry");
  const auto table = run.rows("table");
  const int score = run.state("named")["championshipScore"];
  const std::string scoreText = " " + std::to_string(score);
  EXPECT_EQ(table[5].substr(11, 18), " TABLA DE RECORDS ");
  EXPECT_EQ(table[10].substr(10, 13), " 1 - Pepe Got");
  EXPECT_EQ(table[10].substr(29 - scoreText.size(), scoreText.size()), scoreText);
  for (int p = 2; p <= 6; ++p) {
    EXPECT_EQ(table[8 + 2 * p].substr(10, 19), " " + std::to_string(p) + " - ZARPEKO      0") << p;
  }
  const auto attrs = run.attrs("table");
  EXPECT_EQ(attrs[5].substr(22, 2), "71") << "blue on light grey";
  EXPECT_EQ(attrs[10].substr(30, 2), "0E") << "the name in yellow";
  EXPECT_EQ(run.state("table")["recordNames"][1], "ZARPEKO") << "filled in when shown";
}

TEST(Championship, EveryNameEntryStartsWithNoName) {
  // Two records in one run: while the second name is being typed, the first is gone.
  RoundScript s = failedFirstRound();
  s.wait(120).tap("space").wait(20).type("Pepe").tap("enter").wait(5).tap("space").wait(40);
  s.tap("1").down("space").wait(1720).up("space").wait(120).tap("space").wait(20);
  s.state("asking").type("Ana").tap("enter").wait(5).state("named");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto asking = run.state("asking");
  ASSERT_EQ(asking["screen"], "recordEntry");
  EXPECT_EQ(asking["recordNames"][0], "Pepe");
  EXPECT_EQ(asking["playerName"], "");
  EXPECT_EQ(run.state("named")["playerName"], "Ana");
}

TEST(Championship, AScoreEqualToTheLowestRecordIsNoRecord) {
  // Round 1 with no shot at all scores 0: no name entry; a key goes back to the menu.
  RoundScript s;
  s.afterPass(1720).wait(120).tap("space").wait(20).snap("end").tap("space");
  s.wait(40).state("menu");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("end")["championshipScore"], 0);
  EXPECT_EQ(run.rows("end")[13], std::string(40, ' '));
  EXPECT_EQ(run.state("menu")["screen"], "mainMenu");
  EXPECT_EQ(run.state("menu")["recordScores"], nlohmann::json({0, 0, 0, 0, 0, 0}));
}

TEST(Championship, AHeldEnterDoesNotEndTheNameEntry) {
  // Enter leaves the results and is held on into the name entry: its auto-repeats type
  // nothing until it is let go, and only then does a fresh press end the name.
  RoundScript s = failedFirstRound();
  s.wait(120).down("enter").wait(20).state("asking");
  for (int i = 0; i < 5; ++i) s.down("enter").wait(1);
  s.type("Pepe").up("enter").wait(2).down("enter").wait(1).down("enter").up("enter").wait(5);
  s.state("named");
  const auto run = runCaza(s.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  ASSERT_EQ(run.state("asking")["screen"], "recordEntry");
  EXPECT_EQ(run.state("named")["playerName"], "Pepe");
}

TEST(Championship, APracticeRunShowsItsPointsButNeverEntersTheTable) {
  // The same round that makes a record in a championship, started with --round 1.
  RoundScript s = failedFirstRound();
  s.wait(120).tap("space").wait(20).snap("end").tap("space").wait(40).state("menu");
  const auto run = runCaza(s.text(), "--round 1");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const auto end = run.rows("end");
  const int score = run.state("end")["championshipScore"];
  ASSERT_GT(score, 0);
  EXPECT_EQ(end[7], std::string(15, ' ') + "- F I N -" + std::string(16, ' '));
  EXPECT_EQ(end[11].substr(13, 8), "PUNTOS: ");
  EXPECT_EQ(end[13], std::string(40, ' ')) << "no name is asked for";
  EXPECT_EQ(run.state("menu")["screen"], "mainMenu");
  EXPECT_EQ(run.state("menu")["recordScores"], nlohmann::json({0, 0, 0, 0, 0, 0}));
}

// The way through five passed rounds, on the real screens, with a key tapped now and then.
TEST(Championship, FivePassedRoundsEndInTheCongratulationAndTheBonus) {
  host::Machine m;
  m.setDataDirectory(CAZA_BUILD_DIR);
  ASSERT_FALSE(game::loadDataFiles(m));
  host::ScriptError error;
  std::string taps;
  for (int i = 0; i < 100; ++i) taps += "wait 100\ntap space\n";
  auto script = host::parseScript(taps, error);
  ASSERT_TRUE(script);
  host::HeadlessBackend backend(*script, testing_support::scratchDir("out"));
  m.setBackend(&backend);
  game::Game g(m);
  game::startUp(g);
  game::startChampionship(g);
  const std::vector<game::RoundTally> tallies{{40, 4, 3, 0, 0, 0, 0},
                                              {40, 20, 19, 4, 2, 0, 0},
                                              {40, 10, 10, 2, 2, 2, 1},
                                              {40, 10, 9, 4, 4, 2, 2},
                                              {40, 20, 20, 4, 4, 4, 4}};
  int expectedScore = 0;
  for (size_t i = 0; i < tallies.size(); ++i) {
    ASSERT_EQ(g.championship.roundNumber, static_cast<int>(i + 1));
    g.tally = tallies[i];
    ASSERT_EQ(game::showRoundResults(g), game::Screen::JudgeRound);
    const game::Screen next = game::judgeRound(g);
    expectedScore += 5 * g.results.overallPercent;
    EXPECT_TRUE(g.championship.roundPassed) << "round " << i + 1;
    EXPECT_EQ(g.championship.championshipScore, expectedScore);
    EXPECT_EQ(m.display.mode(), host::VideoMode::Graphics320);
    EXPECT_EQ(next, i < 4 ? game::Screen::StartRound : game::Screen::ChampionshipWon);
  }
  EXPECT_EQ(g.championship.roundNumber, 6);
  EXPECT_EQ(game::championshipWon(g), game::Screen::EndChampionship);
  EXPECT_EQ(g.championship.championshipScore, expectedScore + 2500);
  std::string row12;
  for (int c = 1; c <= 40; ++c) row12 += static_cast<char>(m.display.cell(12, c).ch);
  EXPECT_EQ(row12.substr(10, 19), "!!! ENHORABUENA !!!");
  EXPECT_EQ(game::endChampionship(g), game::Screen::RecordEntry);
}

}  // namespace
