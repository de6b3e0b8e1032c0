#include "championship/championship.h"
#include "frame/keyboard_service.h"
#include "frame/screens.h"
#include "round/round.h"

namespace game {
namespace {

constexpr uint16_t dedoOffset = 0x0000;
constexpr uint32_t dedoCapacity = 0xFE00;  // up to the keyboard area, loaded next
constexpr uint16_t handlerOffset = 0xFE00;
constexpr uint32_t handlerCapacity = 0x100;  // the handler must fit below the key table

// The default control keys: a list headed by its own length, then the scan codes of
// Q, A, O, P, Space and F1, in control-key order.
constexpr std::array<uint8_t, 7> defaultKeyList{6, 16, 30, 24, 25, 57, 59};

}  // namespace

std::optional<std::string> loadDataFiles(host::Machine& m) {
  if (auto error = m.loadFile("DEDO.BIN", dedoOffset, dedoCapacity)) return error;
  return m.loadFile("teclaint.bin", handlerOffset, handlerCapacity);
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
