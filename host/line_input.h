// The operating system's line input: a prompt, then typed characters echoed at the
// cursor until Enter. It reads the system's keyboard buffer, so it works only while the
// game's own keyboard handler is out.
#pragma once

#include <string>
#include <string_view>

#include "host/machine.h"

namespace host {

inline constexpr size_t lineInputMaxLength = 255;

// Printable characters 32 to 126, and the letters and marks of the upper half that the font
// draws (Ñ, á, ¿...), are taken, up to 255 of them; Backspace and Left take
// back the last one, Esc all of them; Enter ends the line and moves to the next row.
std::string readLine(Machine& machine, std::string_view prompt);

}  // namespace host
