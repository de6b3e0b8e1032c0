// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The keyboard service's operations on the key-down table, and the handler feeding it.
#include "frame/keyboard_service.h"

#include <gtest/gtest.h>

#include "host/machine/memory_map.h"

using namespace game;

namespace {

class KeyboardService : public ::testing::Test {
 protected:
  void SetUp() override { TECLADO(m, installKeyboard); }
  void key(uint8_t code, bool down) { m.keyboard.scanCodeEvent(code, down, 'x'); }
  host::Machine m;
};

TEST_F(KeyboardService, InstallSavesTheSystemVectorAndRestorePutsItBack) {
  EXPECT_TRUE(m.keyboard.gameHandlerInstalled());
  EXPECT_EQ(m.bank.word(0xFFF9), host::Keyboard::systemHandler.offset);
  EXPECT_EQ(m.bank.word(0xFFFB), host::Keyboard::systemHandler.segment);
  key(30, true);
  EXPECT_TRUE(m.keyboard.systemBuffer().empty()) << "keys never reach the system's buffer";
  TECLADO(m, restoreKeyboard);
  EXPECT_FALSE(m.keyboard.gameHandlerInstalled());
  EXPECT_EQ(m.bank.byte(host::keyDownTableOffset + 30), 1) << "restoring leaves the table alone";
  key(31, true);
  EXPECT_EQ(m.keyboard.systemBuffer().size(), 1u);
  TECLADO(m, installKeyboard);
  EXPECT_EQ(m.bank.byte(host::keyDownTableOffset + 30), 0) << "installing clears the table";
}

TEST_F(KeyboardService, FirstKeyIsTheLowestHeldAndTheCountCountsThemAll) {
  TECLADO(m, findFirstKey);
  EXPECT_EQ(firstKeyDown(m), 128);
  key(57, true);
  key(16, true);
  TECLADO(m, findFirstKey);
  TECLADO(m, countKeysDown);
  EXPECT_EQ(firstKeyDown(m), 16);
  EXPECT_EQ(keysDownCount(m), 2);
  key(16, false);
  key(57, true);  // a repeated make code changes nothing
  TECLADO(m, findFirstKey);
  TECLADO(m, countKeysDown);
  EXPECT_EQ(firstKeyDown(m), 57);
  EXPECT_EQ(keysDownCount(m), 1);
  key(200, true);  // above 127: cannot be represented
  TECLADO(m, countKeysDown);
  EXPECT_EQ(keysDownCount(m), 1);
  // Only the low byte selects the operation; unknown ones do nothing.
  TECLADO(m, static_cast<int16_t>(0x0103));
  TECLADO(m, findFirstKey);
  EXPECT_EQ(firstKeyDown(m), 128);
  TECLADO(m, 9);
}

TEST_F(KeyboardService, TheTranslationTableTurnsUsageCodesIntoScanCodes) {
  m.bank.setByte(host::handlerOffset + 0x52, 72);  // the grey Up key
  m.bank.setByte(host::handlerOffset + 0x60, 72);  // keypad 8
  m.keyboard.usageEvent(0x52, true);
  EXPECT_EQ(m.bank.byte(host::keyDownTableOffset + 72), 1);
  m.keyboard.usageEvent(0x60, false);
  EXPECT_EQ(m.bank.byte(host::keyDownTableOffset + 72), 0);
  m.keyboard.usageEvent(0xE3, true);  // not in the table: ignored
  TECLADO(m, countKeysDown);
  EXPECT_EQ(keysDownCount(m), 0);
}

}  // namespace
