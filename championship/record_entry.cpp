// SPDX-License-Identifier: GPL-3.0-or-later
// The record step after the end screen: the name entry for a new record, and its insertion.
#include <algorithm>
#include <string>

#include "championship/championship.h"
#include "frame/keyboard_service.h"
#include "host/machine/line_input.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

constexpr size_t recordNameLength = 8;
constexpr int promptColour = host::text::green;

// The name entry on the end screen. The game's keyboard handler is out meanwhile, so the
// keys reach the system's own line input.
void enterName(Game& game) {
  host::Machine& m = game.machine;
  host::Display& d = m.display;
  d.locate(14, 11);
  d.print("!!! NUEVO RECORD !!!");
  TECLADO(m, restoreKeyboard);
  game.playerName.clear();  // while the line is typed, the last player's name is gone
  d.setForeground(promptColour);
  d.locate(16, 5);
  game.playerName = nameFromTypedLine(host::readLine(m, "INTRODUCE TU NOMBRE: "));
  // The input is covered with blanks: row 16, and as many cells of row 17 as the name has.
  d.locate(16, 1);
  d.print(std::string(40, ' '));
  d.print(std::string(game.playerName.size(), ' '));
  game.playerName.resize(std::min(game.playerName.size(), recordNameLength));
  m.keyboard.systemBuffer().clear();
  TECLADO(m, installKeyboard);  // the table starts empty: the Enter counts as released
}

}  // namespace

std::string nameFromTypedLine(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return {};
  if (line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    return line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
  }
  return line.substr(at, line.find(',', at) - at);
}

Screen recordEntry(Game& game) {
  const int16_t score = game.championship.championshipScore;
  if (game.settings.practice) {
    waitForKey(game.machine);
    return Screen::MainMenu;
  }
  if (score > game.records.recordScores[recordPositions - 1]) enterName(game);
  waitForKey(game.machine);
  insertRecord(game.records, score, game.playerName);
  return Screen::MainMenu;
}

}  // namespace game
