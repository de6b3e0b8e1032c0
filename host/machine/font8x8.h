// SPDX-License-Identifier: GPL-3.0-or-later
// Our own 8x8 character shapes for code page 437: the glyphs the display draws into its
// text cells, in text and graphics modes alike. Bit 7 of each row byte is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace host {

using Glyph = std::array<uint8_t, 8>;

// The shape of a code page 437 character. Characters the font does not draw show as a
// small hollow box, so nothing printed is ever silently invisible.
const Glyph& glyph(uint8_t code);

// True when the font has a real shape for the character (not the hollow box).
bool fontHasGlyph(uint8_t code);

}  // namespace host
