// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's line input: a prompt, then typed characters echoed at the
// cursor until Enter. It reads the system's keyboard buffer, so it works only while the
// game's own keyboard handler is out.
#pragma once

#include <string>
#include <string_view>

#include "host/machine/machine.h"

namespace host {

inline constexpr size_t lineInputMaxLength = 255;

// Printable characters 32 to 126 are taken, up to 255 of them; the upper half of the code
// page (Ñ, á, ¿...) reaches the keyboard buffer but is ignored here, as on the PC's line
// input. Backspace and Left take back the last one, Esc all of them; Enter ends the line and
// moves to the next row. The auto-repeats of a key already held when it begins are ignored
// until that key is released.
std::string readLine(Machine& machine, std::string_view prompt);

}  // namespace host
