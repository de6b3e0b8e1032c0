// SPDX-License-Identifier: GPL-3.0-or-later
// KeyboardEvent.code to USB HID usage: the letters, digits and function keys run in order,
// the rest is one table.
#include "host/web/key_codes.h"

#include <array>
#include <utility>

namespace host {
namespace {

// Translates between browser key names and usage codes in both directions. Letters, digits and
// function keys are computed from their place in a run, or indexed in the run's array on the way
// back; other keys are searched for in one table. Both directions must agree, so a change to a run
// has to be made in usageInRun and in its array alike.
struct NamedKey {
  std::string_view code;
  uint8_t usage;
};

// Order matters where a usage appears twice: MetaLeft stands before OSLeft, both 0xE3, so the
// search by usage gives MetaLeft, while either name still leads to 0xE3.
constexpr auto namedKeys = std::to_array<NamedKey>({
    {"Enter", 0x28},
    {"Escape", 0x29},
    {"Backspace", 0x2A},
    {"Tab", 0x2B},
    {"Space", 0x2C},
    {"Minus", 0x2D},
    {"Equal", 0x2E},
    {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},
    {"Backslash", 0x31},
    {"Semicolon", 0x33},
    {"Quote", 0x34},
    {"Backquote", 0x35},
    {"Comma", 0x36},
    {"Period", 0x37},
    {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"PrintScreen", 0x46},
    {"ScrollLock", 0x47},
    {"Pause", 0x48},
    {"Insert", 0x49},
    {"Home", 0x4A},
    {"PageUp", 0x4B},
    {"Delete", 0x4C},
    {"End", 0x4D},
    {"PageDown", 0x4E},
    {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},
    {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumLock", 0x53},
    {"NumpadDivide", 0x54},
    {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},
    {"Numpad1", 0x59},
    {"Numpad2", 0x5A},
    {"Numpad3", 0x5B},
    {"Numpad4", 0x5C},
    {"Numpad5", 0x5D},
    {"Numpad6", 0x5E},
    {"Numpad7", 0x5F},
    {"Numpad8", 0x60},
    {"Numpad9", 0x61},
    {"Numpad0", 0x62},
    {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},
    {"ContextMenu", 0x65},
    {"ControlLeft", 0xE0},
    {"ShiftLeft", 0xE1},
    {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4},
    {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},
    {"MetaRight", 0xE7},
    {"OSLeft", 0xE3},
    {"OSRight", 0xE7},
    {"NumpadEqual", 0x67},
    {"IntlRo", 0x87},
    {"IntlYen", 0x89},
});

// "Key" + a letter, "Digit" + a digit, "F" + 1..12: usage = first + the letter's, digit's or
// number's place in its run (the digits run 1..9 then 0).
uint8_t usageInRun(std::string_view code) {
  // "KeyC" gives 0x04 + 2 = 0x06. The exact length keeps longer names that start the same way out
  // of the run.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<uint8_t>(0x04 + (code[3] - 'A'));
  // Zero comes last in the run: "Digit9" gives 0x1E + 8 = 0x26 and "Digit0" the next code, 0x27.
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<uint8_t>(code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1'));
  // "F12" gives 0x3A + 11 = 0x45. "F13" fits the length but fails the range check below, and so
  // ends as 0.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<uint8_t>(0x3A + (n - 1));
  }
  // No run contains code 0, so it can stand for "not in a run".
  return 0;
}

// The names of the letters, digits and function keys, in the order of their usage codes.
constexpr std::array<std::string_view, 26> letterCodes{
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
    "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
    "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
// "Digit0" sits at index 9, matching 0x27 - 0x1E.
constexpr std::array<std::string_view, 10> digitCodes{"Digit1", "Digit2", "Digit3", "Digit4",
                                                      "Digit5", "Digit6", "Digit7", "Digit8",
                                                      "Digit9", "Digit0"};
constexpr std::array<std::string_view, 12> functionCodes{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};

}  // namespace

// The three runs cover 0x04 to 0x1D, 0x1E to 0x27 and 0x3A to 0x45, and no table entry falls
// inside them, so the order of these checks does not affect the result. The view returned points
// at string literals and stays valid for the program's life.
std::string_view keyCodeForUsage(uint8_t usage) {
  if (usage >= 0x04 && usage < 0x04 + letterCodes.size()) return letterCodes[usage - 0x04];
  if (usage >= 0x1E && usage < 0x1E + digitCodes.size()) return digitCodes[usage - 0x1E];
  if (usage >= 0x3A && usage < 0x3A + functionCodes.size()) return functionCodes[usage - 0x3A];
  for (const NamedKey& k : namedKeys) {
    if (k.usage == usage) return k.code;
  }
  return "";
}

uint8_t usageForKeyCode(std::string_view code) {
  // A 0 from the runs falls through to the table, so "Enter" is found there as 0x28.
  if (const uint8_t usage = usageInRun(code)) return usage;
  for (const NamedKey& k : namedKeys) {
    if (k.code == code) return k.usage;
  }
  return 0;
}

}  // namespace host
