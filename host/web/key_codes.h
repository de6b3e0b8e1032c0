// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's names of the physical keys (KeyboardEvent.code) as USB HID usage codes, the
// codes teclaint.bin's table translates: the same keyboard map serves the window and the page.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// The usage code of a key the browser names `code` ("KeyA", "Digit1", "Space"...); 0 for a
// key the map has no use for.
uint8_t usageForKeyCode(std::string_view code);

// The browser's name of the key with usage code `usage`, the first the map knows for it; ""
// for none.
std::string_view keyCodeForUsage(uint8_t usage);

}  // namespace host
