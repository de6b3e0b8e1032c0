// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up (the data files loaded, the keyboard handler installed, the default keys set)
// and shutdown.
#include <array>
#include <optional>
#include <string>

#include "championship/championship.h"
#include "frame/keyboard_service.h"
#include "frame/screens.h"
#include "host/machine/memory_map.h"
#include "host/machine/scan_codes.h"
#include "round/round.h"

namespace game {
namespace {

// The default control keys: a list headed by its own length, then the scan codes of
// Q, A, O, P, Space and F1, in control-key order.
namespace scan = host::scan_code;
constexpr std::array<uint8_t, 7> defaultKeyList{6,       scan::q,     scan::a, scan::o,
                                                scan::p, scan::space, scan::f1};

}  // namespace

std::optional<std::string> loadDataFiles(host::Machine& m,
                                         const std::optional<std::filesystem::path>& keymapText) {
  // DEDO.BIN may fill the bank up to the handler's area; the handler must fit below the
  // key-down table.
  if (auto error = m.loadFile("DEDO.BIN", host::dedoOffset, host::dedoCapacity)) return error;
  if (keymapText) return m.loadKeymap(*keymapText);
  return m.loadFile("teclaint.bin", host::handlerOffset, host::handlerCapacity);
}

Screen startUp(Game& game) {
  host::Machine& m = game.machine;
  m.display.setMode(host::VideoMode::Graphics320);
  m.display.setColor(3, 0);
  m.display.clear();

  // Keys typed before the game took the keyboard are thrown away.
  m.keyboard.systemBuffer().clear();
  TECLADO(m, installKeyboard);

  game.controls.keyTableBase = keyDownTableOffset;
  const int count = defaultKeyList[0];
  for (int i = 0; i < count; ++i) {
    game.controls.keyAddresses[i] =
        static_cast<uint16_t>(game.controls.keyTableBase + defaultKeyList[1 + i]);
  }
  return Screen::MainMenu;
}

Screen shutDown(Game& game) {
  host::Machine& m = game.machine;
  m.clockEvent.switchOff();
  waitMusicEnd(game);
  TECLADO(m, restoreKeyboard);
  m.display.setMode(host::VideoMode::Text80);
  m.finishSound();
  return Screen::Exit;
}

}  // namespace game
