// SPDX-License-Identifier: GPL-3.0-or-later
// Text for a terminal of 80 columns: the help's paragraphs and lists, in any language. Widths
// count characters, not bytes, so that a Spanish line with accents is measured as it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The columns of the terminal the help is written for.
inline constexpr size_t helpColumns = 80;

// The characters of UTF-8 `text` (each sequence counted once).
size_t characterCount(std::string_view utf8);

// `text` broken at blanks into lines of at most `width` characters, each line after the first
// starting with `indent` blanks (counted in the width); a word longer than a line stands alone
// on its own. Line breaks already in `text` are kept, and so is the blank run that starts it.
std::string wrapWords(std::string_view text, size_t width, size_t indent = 0);

}  // namespace host
