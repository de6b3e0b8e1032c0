// SPDX-License-Identifier: GPL-3.0-or-later
// The printable name of every scan code the key redefinition can accept, as the screens
// show it (code page 437 text).
#pragma once

#include <string_view>

namespace game {

// The name of a scan code; empty for any code outside 1..129, and for the codes from 84 up
// (the keys of later keyboards, and 129, which no key has).
std::string_view keyName(int scanCode);

}  // namespace game
