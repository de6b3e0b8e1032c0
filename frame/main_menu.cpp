// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: the title picture, the five choices, the click and the title tune.
#include <array>
#include <string_view>

#include "frame/keyboard_service.h"
#include "frame/music.h"
#include "frame/screens.h"
#include "host/machine/scan_codes.h"
#include "video/blit.h"

namespace game {
namespace {

struct MenuLine {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<MenuLine, 5> menuLines{{
    {15, 11, "1 - EMPEZAR A JUGAR"},
    {17, 11, "2 - REDEFINIR TECLAS"},
    {19, 11, "3 - INSTRUCCIONES"},
    {21, 11, "4 - TABLA DE RECORDS"},
    {23, 11, "5 - TERMINAR PARTIDA"},
}};

constexpr int menuTextColour = 3;
constexpr double clickHz = 900;
constexpr double clickTicks = 0.1;

// The menu keys, by scan code: only the main-row digits and ESC act, never the keypad.
namespace scan_code = host::scan_code;
struct MenuChoice {
  int16_t scanCode;
  Screen next;
  bool letTheMusicEnd;  // the championship begins once the queued notes have been taken
};
constexpr std::array<MenuChoice, 6> menuChoices{{
    {scan_code::digit(1), Screen::StartChampionship, true},
    {scan_code::digit(2), Screen::RedefineKeys, false},
    {scan_code::digit(3), Screen::Instructions, false},
    {scan_code::digit(4), Screen::RecordTable, false},
    {scan_code::digit(5), Screen::ShutDown, false},
    {scan_code::escape, Screen::ShutDown, false},
}};

const MenuChoice* choiceFor(int16_t key) {
  for (const MenuChoice& c : menuChoices) {
    if (c.scanCode == key) return &c;
  }
  return nullptr;
}

}  // namespace

void showTitlePicture(Game& game) {
  host::Display& d = game.machine.display;
  d.selectMode(host::VideoMode::Graphics320);
  d.clear();
  video::pokeSprite(game.machine, video::Sprite::TitlePicture, 0, 24);
}

Screen mainMenu(Game& game) {
  host::Machine& m = game.machine;
  restartTitleTune(game);
  m.display.selectMode(host::VideoMode::Graphics320);
  m.display.setColor(menuTextColour, 0);
  showTitlePicture(game);
  for (const MenuLine& line : menuLines) {
    m.display.locate(line.row, line.column);
    m.display.print(line.text);
  }

  // The screen is not redrawn while the loop runs. The lowest scan code held decides,
  // so ESC wins over everything and "1" over "2".
  for (;;) {
    TECLADO(m, findFirstKey);
    game.menu.menuKey = firstKeyDown(m);
    // The click sounds on every pass while any key is held, before the key is acted on.
    if (game.menu.menuKey < noKeyDown) queueTone(game, clickHz, clickTicks);
    if (const MenuChoice* choice = choiceFor(game.menu.menuKey)) {
      if (choice->letTheMusicEnd) waitMusicEnd(game);
      return choice->next;
    }
    if (queuedTones(game) < 3) playTitleStep(game);
    m.idleStep();
  }
}

}  // namespace game
