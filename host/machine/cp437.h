// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 and Unicode: the text dumps of the screen, and text typed in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr char32_t replacementCharacter = 0xFFFD;

char32_t cp437ToUnicode(uint8_t code);
void appendUtf8(std::string& out, char32_t c);

// The code page 437 character for a Unicode one, if the page has it.
std::optional<uint8_t> unicodeToCp437(char32_t c);
// UTF-8 as code points; a malformed byte becomes U+FFFD and the decoding goes on.
std::vector<char32_t> decodeUtf8(std::string_view text);
// Whether the line input takes the character: printable ASCII, and the upper half of the
// page where the font draws a shape (the accented letters, Ñ, ¿, ¡, ª, º...).
bool isTypeable(uint8_t code);
// Typed UTF-8 text as the code page 437 characters the line input takes; the others drop out.
std::string typeableCp437(std::string_view utf8);

}  // namespace host
