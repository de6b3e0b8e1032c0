// SPDX-License-Identifier: GPL-3.0-or-later
// The key redefinition screen: the player gives a key to each of the six control keys in
// turn. ESC is reserved (it ends a round), and no key can serve two control keys.
#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "frame/key_names.h"
#include "frame/keyboard_service.h"
#include "frame/music.h"
#include "frame/screens.h"
#include "host/machine/scan_codes.h"
#include "host/machine/text_colors.h"

namespace game {
namespace {

// The control keys' names, a list headed by its own length; the screen loops that many
// times.
struct ActionNameList {
  int16_t length;
  std::array<std::string_view, 6> names;
};
constexpr ActionNameList actionNames{
    6, {"ARRIBA", "ABAJO", "IZQUIERDA", "DERECHA", "DISPARO", "PAUSA"}};
static_assert(actionNames.length <= std::tuple_size_v<decltype(Controls::keyAddresses)>);

// While the screen runs the key address table holds bare scan codes; this one no key has,
// so an entry not yet chosen never matches the key being pressed.
constexpr uint16_t notChosen = 129;

using namespace host::text;
constexpr int actionColour = lightMagenta;
constexpr int waitingColour = lightRed + blinking;
constexpr int keyNameColour = yellow;
constexpr int warningColour = lightGreen;

constexpr int titleColumn = 8;
constexpr std::string_view titleBar = "                         ";
constexpr std::string_view title = "    REDEFINIR TECLADO    ";
constexpr int firstActionRow = 10;  // then every other row
constexpr int actionColumn = 8;
constexpr int nameEndColumn = 32;  // the "?" and the last character of a key's name

constexpr int warningRow = 24;
constexpr int warningColumn = 4;
constexpr std::string_view warning = "\xAD\xAD\xADTECLA RESERVADA !!!. (ESC=FIN)";
constexpr std::string_view warningBlank = "                                      ";  // 38 columns

constexpr double warningHz = 400, warningTicks = 1;
constexpr double acceptHz = 600, acceptTicks = 0.1;

void drawTitle(host::Display& d) {
  d.setColor(white, blue);
  d.locate(5, titleColumn);
  d.print(titleBar);
  d.locate(6, titleColumn);
  d.print(title);
  d.locate(7, titleColumn);
  d.print(titleBar);
}

// ESC gets the warning for a second, with a low tone; then the line is blanked again.
void refuseEsc(Game& game) {
  host::Machine& m = game.machine;
  m.display.setColor(warningColour, black);
  m.display.locate(warningRow, warningColumn);
  m.display.print(warning);
  queueTone(game, warningHz, warningTicks);
  m.waitTicks(host::Machine::secondsToTicks(1));
  m.display.locate(warningRow, 1);
  m.display.print(warningBlank);
}

// Polls until exactly one key is held that is neither ESC nor taken by an earlier control
// key (one of the first `chosen` entries). Two keys at once, or a taken key, are ignored
// without a sign, so holding the last key while pressing the next one waits for its release.
int16_t waitForAcceptableKey(Game& game, int chosen) {
  host::Machine& m = game.machine;
  const auto& taken = game.controls.keyAddresses;
  for (;; m.idleStep()) {
    TECLADO(m, countKeysDown);
    if (keysDownCount(m) != 1) continue;
    // The key may have been let go since the count: ask again which one it is.
    TECLADO(m, findFirstKey);
    game.controls.pressedKey = firstKeyDown(m);
    const int16_t key = game.controls.pressedKey;
    if (key == noKeyDown) continue;
    if (std::find(taken.begin(), taken.begin() + chosen, key) != taken.begin() + chosen) continue;
    if (key == host::scan_code::escape) {
      refuseEsc(game);
      continue;
    }
    return key;
  }
}

}  // namespace

Screen redefineKeys(Game& game) {
  host::Machine& m = game.machine;
  host::Display& d = m.display;
  d.setMode(host::VideoMode::Text40);
  drawTitle(d);

  // The "2" that chose this screen is usually still down.
  for (TECLADO(m, findFirstKey); firstKeyDown(m) != noKeyDown; TECLADO(m, findFirstKey)) {
    m.idleStep();
  }
  m.waitTicks(host::Machine::secondsToTicks(0.5));

  auto& keys = game.controls.keyAddresses;
  const int count = actionNames.length;
  std::fill(keys.begin(), keys.begin() + count, notChosen);
  for (int i = 0; i < count; ++i) {
    const int row = firstActionRow + 2 * i;
    d.setColor(actionColour, black);
    d.locate(row, actionColumn);
    d.print(actionNames.names[i]);
    d.setColor(waitingColour, black);
    d.locate(row, nameEndColumn);
    d.print("?");

    const int16_t key = waitForAcceptableKey(game, i);
    queueTone(game, acceptHz, acceptTicks);
    keys[i] = static_cast<uint16_t>(key);

    // The name overwrites the "?" and ends in its column; an empty name leaves it blinking.
    const std::string_view name = keyName(key);
    d.setColor(keyNameColour, black);
    d.locate(row, nameEndColumn + 1 - static_cast<int>(name.size()));
    d.print(name);
  }

  // Only now do the entries become the offsets of the keys' table entries.
  for (int i = 0; i < count; ++i) keys[i] = static_cast<uint16_t>(keyDownTableOffset + keys[i]);
  m.waitTicks(host::Machine::secondsToTicks(2));
  return Screen::MainMenu;
}

}  // namespace game
