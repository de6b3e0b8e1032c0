// SPDX-License-Identifier: GPL-3.0-or-later
// The table of key names, by scan code.
#include "frame/key_names.h"

#include <array>

namespace game {
namespace {

// Read by position: entry k - 1 names scan code k, for k = 1..129. Scan codes 1..83 of the
// PC keyboard, with the Spanish layout's own keys ("\xA5" is the Ñ and "\x80" the Ç of
// code page 437). Both the "'" keys and both "-" keys really do share their names. The
// rest of the table is left empty.
const std::array<std::string_view, 129> keyNameTable{
    "ESC",  "1",        "2",        "3",           "4",        "5",           // 1-6
    "6",    "7",        "8",        "9",           "0",        "-",           // 7-12
    "=",    "BS",       "TAB",      "Q",           "W",        "E",           // 13-18
    "R",    "T",        "Y",        "U",           "I",        "O",           // 19-24
    "P",    "'",        "`",        "Enter",       "Ctrl",     "A",           // 25-30
    "S",    "D",        "F",        "G",           "H",        "J",           // 31-36
    "K",    "L",        "\xA5",     ";",           "\x80",     "Shift Izq.",  // 37-42
    "<",    "Z",        "X",        "C",           "V",        "B",           // 43-48
    "N",    "M",        ",",        ".",           "'",        "Shift Der.",  // 49-54
    "^",    "Alt",      "Espacio",  "Caps Lock",   "F1",       "F2",          // 55-60
    "F3",   "F4",       "F5",       "F6",          "F7",       "F8",          // 61-66
    "F9",   "F10",      "Num.Lock", "Scroll Lock", "Home",     "Cur.Arr.",    // 67-72
    "PgUp", "-",        "Cur.Izq.", "Cur.Disp.",   "Cur.Der.", "+",           // 73-78
    "End",  "Cur.Aba.", "PgDn",     "Ins",         "Del",                     // 79-83
};

}  // namespace

std::string_view keyName(int scanCode) {
  if (scanCode < 1 || scanCode > static_cast<int>(keyNameTable.size())) return {};
  return keyNameTable[static_cast<size_t>(scanCode - 1)];
}

}  // namespace game
