// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard's scan codes (set 1) that the game and the host name: what a key's entry
// in the key-down table is indexed by.
#pragma once

#include <cstdint>

namespace host::scan_code {

inline constexpr uint8_t escape = 1;
inline constexpr uint8_t q = 16;
inline constexpr uint8_t o = 24;
inline constexpr uint8_t p = 25;
inline constexpr uint8_t a = 30;
inline constexpr uint8_t space = 57;
inline constexpr uint8_t f1 = 59;

// The digit keys of the top row: "1" to "9" at scan codes 2 to 10, "0" at 11.
constexpr uint8_t digit(int d) {
  return static_cast<uint8_t>(d == 0 ? 11 : 1 + d);
}

}  // namespace host::scan_code
