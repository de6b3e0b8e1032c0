// SPDX-License-Identifier: GPL-3.0-or-later
// Text quoted back in an error message. A script or save line may hold anything: NULs,
// terminal escape sequences, bytes that are not UTF-8, a megabyte with no line break.
// What is quoted is printable ASCII, every other byte shown as \xHH, and no longer than
// a message line needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::size_t excerptCharacters = 40;

// `text` as it can safely be printed; past `excerptCharacters` shown characters the rest
// is left out, and "..." says so.
std::string printableExcerpt(std::string_view text);

}  // namespace host
