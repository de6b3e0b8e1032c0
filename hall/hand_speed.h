// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a recording's key presses come faster than a hand can press: a replay proves the
// score was played, not who played it, so the board says where a program may have.
#pragma once

#include <string_view>

namespace hall {

// A key pressed again this soon after its last press is faster than a finger taps (the
// fastest tapping reaches some 15 presses a second, 66 ms apart).
inline constexpr int handGapMilliseconds = 40;
// An entry is flagged where its recording has at least this many such presses: one or two
// may be a key's contact bouncing.
inline constexpr int fastPressesFlagged = 10;

// How many presses in `recording` come less than handGapMilliseconds after the last press
// of the same key ("at UNIT" lines give the time, "down KEY" the presses).
int fastPresses(std::string_view recording);

}  // namespace hall
