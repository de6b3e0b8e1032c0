// SPDX-License-Identifier: GPL-3.0-or-later
// Key events turned into the key-down table (our handler in) or the system's typed buffer.
#include "host/machine/keyboard.h"

namespace host {

uint16_t editingKeyForUsage(uint8_t usage) {
  constexpr uint8_t enter = 0x28, escape = 0x29, backspace = 0x2A, left = 0x50, keypadEnter = 0x58;
  switch (usage) {
    case backspace:
      return static_cast<uint16_t>(OsKey::Backspace);
    case left:
      return static_cast<uint16_t>(OsKey::Left);
    case escape:
      return static_cast<uint16_t>(OsKey::Escape);
    case enter:
    case keypadEnter:
      return static_cast<uint16_t>(OsKey::Enter);
    default:
      return 0;
  }
}

bool Keyboard::usageEvent(uint8_t usage, bool pressed, uint16_t typed) {
  const uint8_t scanCode = bank_.byte(static_cast<uint16_t>(translationTable + usage));
  return scanCode != 0 && scanCodeEvent(scanCode, pressed, typed);
}

bool Keyboard::scanCodeEvent(uint8_t scanCode, bool pressed, uint16_t typed) {
  bool ignoredRepeat = false;
  if (scanCode < held_.size()) {
    ignoredRepeat = pressed && held_[scanCode] && repeatsIgnored_[scanCode];
    held_[scanCode] = pressed;
    if (!pressed) repeatsIgnored_[scanCode] = false;
  }
  uint16_t buffered = 0;
  if (gameHandlerInstalled()) {
    // Codes above 127 cannot be represented in the table, and entry 0 stays zero.
    if (scanCode >= 1 && scanCode <= 127) {
      bank_.setByte(static_cast<uint16_t>(keyDownTable + scanCode), pressed ? 1 : 0);
    }
    // Keys never reach the system's buffer while our handler is in force.
  } else if (pressed && typed != 0 && !ignoredRepeat) {
    systemBuffer_.push_back(typed);
    buffered = typed;
  }
  if (listener_ && scanCode >= 1 && scanCode <= 127) listener_({scanCode, pressed, buffered});
  return ignoredRepeat;
}

void Keyboard::typedEvent(uint16_t typed) {
  if (gameHandlerInstalled()) return;
  systemBuffer_.push_back(typed);
  if (listener_) listener_({0, false, typed});
}

}  // namespace host
