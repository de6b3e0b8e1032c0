#include "frame/key_names.h"

namespace game {

// Scan codes 1..83 of the PC keyboard, with the Spanish layout's own keys ("\xA5" is the
// Ñ and "\x80" the Ç of code page 437). Both the "'" keys and both "-" keys really do
// share their names. The rest of the table is left empty.
const std::array<std::string_view, 129> keyNameTable{
    "ESC",     "1",          "2",        "3",         "4",        "5",           "6",    "7",
    "8",       "9",          "0",        "-",         "=",        "BS",          "TAB",  "Q",
    "W",       "E",          "R",        "T",         "Y",        "U",           "I",    "O",
    "P",       "'",          "`",        "Enter",     "Ctrl",     "A",           "S",    "D",
    "F",       "G",          "H",        "J",         "K",        "L",           "\xA5", ";",
    "\x80",    "Shift Izq.", "<",        "Z",         "X",        "C",           "V",    "B",
    "N",       "M",          ",",        ".",         "'",        "Shift Der.",  "^",    "Alt",
    "Espacio", "Caps Lock",  "F1",       "F2",        "F3",       "F4",          "F5",   "F6",
    "F7",      "F8",         "F9",       "F10",       "Num.Lock", "Scroll Lock", "Home", "Cur.Arr.",
    "PgUp",    "-",          "Cur.Izq.", "Cur.Disp.", "Cur.Der.", "+",           "End",  "Cur.Aba.",
    "PgDn",    "Ins",        "Del",
};

std::string_view keyName(int scanCode) {
  if (scanCode < 1 || scanCode > static_cast<int>(keyNameTable.size())) return {};
  return keyNameTable[static_cast<size_t>(scanCode - 1)];
}

}  // namespace game
