// Code page 437 to Unicode, for the text dumps of the screen.
#pragma once

#include <cstdint>
#include <string>

namespace host {

char32_t cp437ToUnicode(uint8_t code);
void appendUtf8(std::string& out, char32_t c);

}  // namespace host
