// The printable name of every scan code the key redefinition can accept, as the screens
// show it (code page 437 text).
#pragma once

#include <array>
#include <string_view>

namespace game {

// Read by position: entry k - 1 names scan code k, for k = 1..129. The codes from 84 up
// (the keys of later keyboards, and 129, which no key has) have the empty name.
extern const std::array<std::string_view, 129> keyNameTable;

// The name of a scan code; empty for any code outside 1..129.
std::string_view keyName(int scanCode);

}  // namespace game
