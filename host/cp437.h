// Code page 437 to Unicode, for the text dumps of the screen.
#pragma once

#include <cstdint>
#include <string>

namespace host {

char32_t cp437ToUnicode(uint8_t code);
void appendUtf8(std::string& out, char32_t c);
// The UTF-8 text of a string of code page 437 characters.
std::string cp437ToUtf8(const std::string& cp437);

}  // namespace host
