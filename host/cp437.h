// Code page 437 to Unicode, for the text dumps of the screen, and back, for typed text.
#pragma once

#include <cstdint>
#include <string>

namespace host {

char32_t cp437ToUnicode(uint8_t code);
void appendUtf8(std::string& out, char32_t c);
// The code page's character for `c`, 0 for a character it does not have (and for the control
// codes, which no key types as text).
uint8_t unicodeToCp437(char32_t c);

}  // namespace host
