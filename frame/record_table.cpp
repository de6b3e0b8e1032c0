// SPDX-License-Identifier: GPL-3.0-or-later
// The record table screen: the six best scores with their names.
#include <string>

#include "frame/keyboard_service.h"
#include "frame/screens.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

using namespace host::text;
constexpr int titleColumn = 12;
constexpr int lineColumn = 11;
constexpr int scoreLastColumn = 29;

}  // namespace

Screen showRecordTable(Game& game) {
  host::Display& d = game.machine.display;
  d.setMode(host::VideoMode::Text40);
  d.setColor(white, black);
  d.clear();
  d.setColor(blue, lightGray);
  d.locate(6, titleColumn);
  d.print(" TABLA DE RECORDS ");
  // Blank rows above and below the title, as wide as its 18 characters, make a three-row band in
  // the title's background colour.
  d.locate(5, titleColumn);
  d.print(std::string(18, ' '));
  d.locate(7, titleColumn);
  d.print(std::string(18, ' '));

  Records& r = game.records;
  for (int p = 1; p <= recordPositions; ++p) {
    // Entries take every other row, from 11 for the first position to 21 for the sixth.
    const int row = 9 + 2 * p;
    const std::string score = host::numberText(r.recordScores[p - 1]);
    d.setColor(lightGreen, black);
    d.locate(row, lineColumn);
    d.printNumber(p);
    d.print("- ");
    std::string& name = r.recordNames[p - 1];
    if (name.empty()) name = defaultPlayerName;
    d.setForeground(yellow);
    d.print(name);
    d.setForeground(lightCyan);
    // Scores are right-aligned so that the last digit falls in column 29: a four-digit score
    // starts at 29 + 1 - 4 = 26.
    d.locate(row, scoreLastColumn + 1 - static_cast<int>(score.size()));
    d.print(score);
  }
  // The wait first needs every key released, so the key that chose this screen in the menu cannot
  // close it at once. The key that does close it may still be held when the menu makes its first
  // scan.
  waitForKey(game.machine);
  return Screen::MainMenu;
}

}  // namespace game
