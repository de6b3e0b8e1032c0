// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/key_names.h"

#include <array>
#include <string_view>

#include "host/machine/messages.h"

namespace host {
namespace {

// The caps of scan codes 0x02 to 0x35 on the Spanish keyboard the game was made for, in
// UTF-8; a blank for a key with a name of its own (below).
constexpr std::string_view caps = "1234567890'¡  QWERTYUIOP`+  ASDFGHJKLÑ´º ÇZXCVBNM,.-";

struct NamedScanCode {
  uint8_t scanCode;
  const char* name;  // English, translated where shown
};
constexpr auto named = std::to_array<NamedScanCode>({
    {0x01, "Esc"},
    {0x0E, translatedWhereShown("Backspace")},
    {0x0F, translatedWhereShown("Tab")},
    {0x1C, translatedWhereShown("Enter")},
    {0x1D, translatedWhereShown("Ctrl")},
    {0x2A, translatedWhereShown("Left Shift")},
    {0x36, translatedWhereShown("Right Shift")},
    {0x38, "Alt"},
    {0x39, translatedWhereShown("Space")},
    {0x48, translatedWhereShown("Up")},
    {0x4B, translatedWhereShown("Left")},
    {0x4D, translatedWhereShown("Right")},
    {0x50, translatedWhereShown("Down")},
});

// The cap of `scanCode` among `caps`, whose letters are one or two bytes long.
std::string capOf(uint8_t scanCode) {
  size_t at = 0;
  for (uint8_t code = 0x02; at < caps.size(); ++code) {
    const size_t length = (static_cast<unsigned char>(caps[at]) & 0xC0) == 0xC0 ? 2 : 1;
    if (code == scanCode) return caps[at] == ' ' ? "" : std::string(caps.substr(at, length));
    at += length;
  }
  return "";
}

}  // namespace

std::string keyCapName(uint8_t scanCode) {
  for (const NamedScanCode& key : named) {
    if (key.scanCode == scanCode) return tr(key.name);
  }
  if (scanCode >= 0x3B && scanCode <= 0x44) return "F" + std::to_string(scanCode - 0x3A);
  if (std::string cap = capOf(scanCode); !cap.empty()) return cap;
  return formatMessage(tr("key %d"), scanCode);
}

}  // namespace host
