// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard state service TECLADO and the wait for a fresh key press.
#include "frame/keyboard_service.h"

namespace game {
namespace {

// The clear covers the 128 table entries and the byte after them.
constexpr uint32_t clearedBytes = 129;

void clearTable(host::Machine& m) {
  m.bank.fill(keyDownTableOffset, clearedBytes, 0);
}

}  // namespace

void TECLADO(host::Machine& m, int16_t operation) {
  switch (static_cast<uint8_t>(operation & 0xFF)) {
    case restoreKeyboard:
      // The segment is read from the second saved word and the offset from the first, mirroring
      // the order in which installKeyboard stores them.
      m.keyboard.setVector({m.bank.word(savedVectorOffset + 2), m.bank.word(savedVectorOffset)});
      break;
    case installKeyboard: {
      // The old vector must be saved before the game's handler replaces it, or restoreKeyboard
      // would have nothing to put back. A second install without a restore would save the game's
      // own handler over it.
      const host::InterruptVector previous = m.keyboard.vector();
      m.bank.setWord(savedVectorOffset, previous.offset);
      m.bank.setWord(savedVectorOffset + 2, previous.segment);
      m.keyboard.setVector(host::Keyboard::gameHandler);
      clearTable(m);
      break;
    }
    case findFirstKey: {
      uint8_t first = noKeyDown;
      // The scan stops at the lowest scan code held: with 2 and 30 both down the result is 2. With
      // none down it stays 128, one past the last valid index.
      for (uint8_t s = 0; s < 128; ++s) {
        if (m.bank.byte(keyDownTableOffset + s) != 0) {
          first = s;
          break;
        }
      }
      m.bank.setByte(firstKeyDownOffset, first);
      break;
    }
    case clearKeyTable:
      clearTable(m);
      break;
    case countKeysDown: {
      uint8_t count = 0;
      // The comparison adds 0 or 1 whatever nonzero value an entry holds, so the count is at most
      // 128 and fits in the byte.
      for (uint8_t s = 0; s < 128; ++s) count += m.bank.byte(keyDownTableOffset + s) != 0;
      m.bank.setByte(keysDownCountOffset, count);
      break;
    }
    default:
      break;
  }
}

uint8_t firstKeyDown(const host::Machine& m) {
  return m.bank.byte(firstKeyDownOffset);
}
uint8_t keysDownCount(const host::Machine& m) {
  return m.bank.byte(keysDownCountOffset);
}

void waitForKey(host::Machine& m) {
  // The scan is repeated after each idle step because firstKeyDown only reads back the byte left
  // by the last scan.
  for (TECLADO(m, findFirstKey); firstKeyDown(m) != noKeyDown; TECLADO(m, findFirstKey)) {
    m.idleStep();
  }
  for (TECLADO(m, findFirstKey); firstKeyDown(m) == noKeyDown; TECLADO(m, findFirstKey)) {
    m.idleStep();
  }
}

}  // namespace game
