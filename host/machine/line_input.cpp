// SPDX-License-Identifier: GPL-3.0-or-later
// The system's line input: a prompt, echoed typing and backspace until Enter.
#include "host/machine/line_input.h"

namespace host {
namespace {

// Takes back the character echoed just before the cursor.
void eraseLast(Display& d) {
  int row = d.cursorRow();
  int col = d.cursorColumn() - 1;
  if (col < 1) {
    col = d.columns();
    --row;
  }
  d.locate(row, col);
  d.print(" ");
  d.locate(row, col);
}

}  // namespace

std::string readLine(Machine& machine, std::string_view prompt) {
  Display& d = machine.display;
  d.print(prompt);
  d.setCursorVisible(true);
  std::string line;
  // The key that led here may still be held: its repeats are not typing.
  machine.keyboard.ignoreRepeatsOfHeldKeys();
  auto& buffer = machine.keyboard.systemBuffer();
  for (;;) {
    while (buffer.empty()) machine.idleStep();
    const uint16_t key = buffer.front();
    buffer.pop_front();
    if (key == static_cast<uint16_t>(OsKey::Enter)) break;
    if (key == static_cast<uint16_t>(OsKey::Backspace) ||
        key == static_cast<uint16_t>(OsKey::Left)) {
      if (!line.empty()) {
        line.pop_back();
        eraseLast(d);
      }
    } else if (key == static_cast<uint16_t>(OsKey::Escape)) {
      for (; !line.empty(); line.pop_back()) eraseLast(d);
    } else if (key >= 32 && key <= 126 && line.size() < lineInputMaxLength) {
      const char c = static_cast<char>(key);
      line += c;
      d.print(std::string_view(&c, 1));
    }
    d.markChanged();
  }
  d.setCursorVisible(false);
  d.newline();
  return line;
}

}  // namespace host
