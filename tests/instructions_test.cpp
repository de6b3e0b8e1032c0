// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The instructions screen through the real program: the centred text, its colours drawn
// from the program's random source, and the key that leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/random_source.h"
#include "tests/run_caza.h"

using testing_support::runCaza;

namespace {

struct Line {
  int row, column;
  std::string text;
};
// The paragraphs as the screen shows them; each after the first has a colour of its own.
const std::vector<std::vector<Line>> paragraphs{
    {{3, 5, "TE ENCUENTRAS COMPITIENDO EN UN"}, {4, 8, "CAMPEONATO RURAL DE CAZA."}},
    {{6, 2, "CONSTA DE 5 RONDAS DE 1 MIN. Y MEDIO"},
     {7, 2, "EN LAS QUE DEBERAS DERRIBAR LOS PLATOS"},
     {8, 8, "LOS PATOS Y LOS CONEJOS."}},
    {{10, 2, "PARA SUPERAR UNA RONDA LA EFECTIVIDAD"},
     {11, 4, "GENERAL TIENE QUE SUPERAR EL 75%"},
     {12, 3, "Y LAS PARCIALES (POR BLANCO) HAN DE"},
     {13, 12, "SOBREPASAR EL 50%."}},
    {{15, 2, "CONTROL REDEFINIBLE - (Q.A.O.P.SPC.F1)"}},
    {{18, 6, "PULSA UNA TECLA PARA CONTINUAR"}},
};

std::string attrOf(const std::vector<std::string>& attrs, int row, int col) {
  return attrs[row - 1].substr(2 * (col - 1), 2);
}

// The colour of each paragraph as the program draws it: the instructions are the first
// to take from the random source, five numbers a visit, one after each empty line. The
// fourth paragraph is followed by two empty lines, so the fourth number is never seen.
std::vector<std::string> expectedColours(int visit) {
  game::RandomSource random;
  std::vector<int> drawn;
  for (int i = 0; i < 5 * visit; ++i)
    drawn.push_back(10 + static_cast<int>(std::floor(6 * random())));
  const int* v = drawn.data() + 5 * (visit - 1);
  std::vector<std::string> out{"0E"};
  for (int c : {v[0], v[1], v[2], v[4]}) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "0%X", c);
    out.push_back(hex);
  }
  return out;
}

void expectTheScreen(const testing_support::Run& run, const std::string& snap, int visit) {
  const auto rows = run.rows(snap);
  const auto attrs = run.attrs(snap);
  // The red bar with the heading cut into it in white on black.
  EXPECT_EQ(rows[0], std::string(11, ' ') + " INSTRUCCIONES " + std::string(14, ' '));
  for (int col = 1; col <= 40; ++col) {
    EXPECT_EQ(attrOf(attrs, 1, col), col >= 12 && col <= 26 ? "0F" : "4F") << "column " << col;
  }

  const auto colours = expectedColours(visit);
  std::set<int> textRows;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    for (const Line& l : paragraphs[p]) {
      textRows.insert(l.row);
      const std::string pad(40 - (l.column - 1) - l.text.size(), ' ');
      EXPECT_EQ(rows[l.row - 1], std::string(l.column - 1, ' ') + l.text + pad) << "row " << l.row;
      // The blanks that move the line to its column are written in the line's colour too.
      for (int col = 1; col < l.column + static_cast<int>(l.text.size()); ++col) {
        ASSERT_EQ(attrOf(attrs, l.row, col), colours[p]) << "row " << l.row << " column " << col;
      }
    }
    const int fg = std::stoi(colours[p], nullptr, 16);
    EXPECT_TRUE(fg >= 10 && fg <= 15) << "paragraph " << p;
  }
  for (int row = 2; row <= 25; ++row) {
    if (!textRows.count(row)) {
      EXPECT_EQ(rows[row - 1], std::string(40, ' ')) << "row " << row;
    }
  }
  const auto state = run.state(snap);
  EXPECT_EQ(state["screen"], "showInstructions");
  EXPECT_EQ(state["videoMode"], "text40");
  EXPECT_EQ(state["randomDraws"], 5 * visit);
}

// "3" held from the menu: the screen waits for it to be let go. Pressed again, it leaves
// the screen and, still held, takes the menu straight back here, with fresh colours.
TEST(Instructions, CentredParagraphsInRandomColoursAndTheKeyThatLeavesActsInTheMenu) {
  const auto run =
      runCaza("wait 2\ndown 3\nwait 20\nsnap first\nup 3\nwait 5\ndown 3\nwait 5\nsnap second\n");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  expectTheScreen(run, "first", 1);
  expectTheScreen(run, "second", 2);
  EXPECT_NE(expectedColours(1), expectedColours(2));
}

// "5" held leaves the screen and then ends the program from the menu: nothing is left to
// take the later snapshot.
TEST(Instructions, FiveHeldToLeaveEndsTheProgramFromTheMenu) {
  const auto run = runCaza("wait 2\ntap 3\nwait 5\nstate shown\ndown 5\nwait 400\nstate late\n");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.state("shown")["screen"], "showInstructions");
  EXPECT_FALSE(std::filesystem::exists(run.out / "late.json"));
}

}  // namespace
