// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's share of the state hash, and the hash as text.
#include "host/machine/state_hash.h"

#include <cstdio>

#include "host/machine/machine.h"

namespace host {

// Feeds the machine's values into the running hash, each under a name, and turns a finished hash
// into text. The result depends on names and order, so renaming, moving or adding a value makes
// earlier recordings disagree.
void hashMachine(const Machine& machine, StateHash& hash) {
  const Display& d = machine.display;
  hash("videoMode", d.mode());
  hash("cursorRow", d.cursorRow());
  hash("cursorColumn", d.cursorColumn());
  hash("foreground", d.foreground());
  hash("background", d.background());
  hash("cursorVisible", d.cursorVisible());
  // Every cell of the 80x25 grid, character then attribute, row by row.
  std::string cells;
  // Packed into one string, each character or attribute adds a single byte to the hash; as
  // separate integers each would add eight.
  cells.reserve(Display::rows * Display::maxColumns * 2);
  for (int row = 1; row <= Display::rows; ++row) {
    for (int col = 1; col <= Display::maxColumns; ++col) {
      cells += static_cast<char>(d.cell(row, col).ch);
      cells += static_cast<char>(d.cell(row, col).attr);
    }
  }
  hash("textCells", cells);
  hash("frameBuffer", d.frameBuffer());
  hash("tones", machine.tones);
  // Called directly because the event's visitFields leaves out reload, due and running.
  machine.clockEvent.visitAllFields(hash);
  hash("keyboardVectorSegment", machine.keyboard.vector().segment);
  hash("keyboardVectorOffset", machine.keyboard.vector().offset);
  hash("systemBuffer", machine.keyboard.systemBuffer());
  std::string keysDown;
  for (int code = 0; code < 128; ++code) {
    keysDown +=
        static_cast<char>(machine.bank.byte(static_cast<uint16_t>(Keyboard::keyDownTable + code)));
  }
  hash("keyDownTable", keysDown);
}

std::string hashText(uint64_t hash) {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace host
