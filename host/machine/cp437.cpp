// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 to Unicode and UTF-8 and back: the text dumps of the screen, and typed text.
#include "host/machine/cp437.h"

#include <array>

#include "host/machine/font8x8.h"

namespace host {
namespace {

// The upper half of the code page; the lower half is ASCII (the graphic symbols of the
// control codes are never printed by the game and show as their ASCII-range controls' glyphs).
constexpr std::array<char16_t, 128> upperHalf{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

// Control codes and 0x7F come out as a blank, so every code gives exactly one character and the
// columns of a dump stay lined up.
char32_t cp437ToUnicode(uint8_t code) {
  if (code >= 0x80) return upperHalf[code - 0x80];
  if (code < 0x20 || code == 0x7F) return U' ';
  return code;
}

// Searches the same table the other way, so the two directions cannot disagree: U+00D1 (Ñ) is
// entry 37 and gives 0x80 + 37 = 0xA5. Control codes and 0x7F have no result here, though
// cp437ToUnicode accepts them.
std::optional<uint8_t> unicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  for (size_t i = 0; i < upperHalf.size(); ++i) {
    if (upperHalf[i] == c) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence; a continuation byte (0x80 to 0xBF) cannot
    // start one and gets length 0.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    bool whole = length > 0 && i + length <= text.size();
    // The shifted mask keeps the lead byte's own bits of the code point: 0x1F for two bytes, 0x0F
    // for three, 0x07 for four. C3 91 starts as 3 and ends as 3 << 6 | 0x11 = 0xD1, Ñ.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Only one byte is skipped, since the byte that broke the sequence may itself start a good
    // character: C3 41 gives U+FFFD and then A.
    if (!whole) {
      out.push_back(replacementCharacter);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string typeableCp437(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) {
    // U+FFFD is not in the page, so malformed bytes drop out here as well.
    if (auto code = unicodeToCp437(c); code && isTypeable(*code)) out += static_cast<char>(*code);
  }
  return out;
}

bool isTypeable(uint8_t code) {
  return (code >= 0x20 && code < 0x7F) || (code >= 0x80 && fontHasGlyph(code));
}

// Adds to what `out` already holds. The top bits go first, six to each continuation byte: U+2588
// becomes E2 96 88. `c` must be at most 0x10FFFF.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace host
