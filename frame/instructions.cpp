// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions screen: the championship's rules as centred lines, each paragraph in a
// colour drawn at random, until a key is pressed.
#include <array>
#include <cmath>
#include <string_view>

#include "frame/keyboard_service.h"
#include "frame/screens.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

// Empty lines end a paragraph; "*" ends the text. It names the default keys, and stays
// the same after a redefinition.
constexpr std::array<std::string_view, 17> instructionText{
    "TE ENCUENTRAS COMPITIENDO EN UN",
    "CAMPEONATO RURAL DE CAZA.",
    "",
    "CONSTA DE 5 RONDAS DE 1 MIN. Y MEDIO",
    "EN LAS QUE DEBERAS DERRIBAR LOS PLATOS",
    "LOS PATOS Y LOS CONEJOS.",
    "",
    "PARA SUPERAR UNA RONDA LA EFECTIVIDAD",
    "GENERAL TIENE QUE SUPERAR EL 75%",
    "Y LAS PARCIALES (POR BLANCO) HAN DE",
    "SOBREPASAR EL 50%.",
    "",
    "CONTROL REDEFINIBLE - (Q.A.O.P.SPC.F1)",
    "",
    "",
    "PULSA UNA TECLA PARA CONTINUAR",
    "*",
};
constexpr std::string_view endOfText = "*";

using namespace host::text;
constexpr std::string_view redBar = "                                        ";  // 40 columns
constexpr std::string_view heading = " INSTRUCCIONES ";
constexpr int headingColumn = 12;
constexpr int firstTextRow = 3;
// Paragraph colours: light green to white, each as likely.
constexpr int firstParagraphColour = lightGreen, paragraphColours = white - lightGreen + 1;

// The column that centres a line: (41 - length) / 2 to the nearest whole number, halves
// going to the even one (a 36-character line starts in column 2, as a 38-character one does).
int centringColumn(std::string_view line) {
  return static_cast<int>(std::nearbyint((41.0 - static_cast<double>(line.size())) / 2.0));
}

}  // namespace

Screen showInstructions(Game& game) {
  host::Machine& m = game.machine;
  host::Display& d = m.display;
  d.setMode(host::VideoMode::Text40);
  d.setColor(white, black);
  d.clear();

  d.setColor(white, red);
  d.print(redBar);
  d.setBackground(black);
  d.locate(1, headingColumn);
  d.print(heading);

  d.locate(firstTextRow, 1);
  d.setColor(yellow, black);
  for (const std::string_view line : instructionText) {
    if (line == endOfText) break;
    d.tab(centringColumn(line));  // the skipped columns get blanks in the current colour
    d.print(line);
    d.newline();
    if (line.empty()) {
      d.setForeground(firstParagraphColour +
                      static_cast<int>(std::floor(paragraphColours * game.random())));
    }
  }

  // The key that ends the wait is left held, so a menu digit acts again in the menu.
  waitForKey(m);
  return Screen::MainMenu;
}

}  // namespace game
