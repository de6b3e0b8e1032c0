// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/machine/printable_excerpt.h"

#include <cstdio>

namespace host {

std::string printableExcerpt(std::string_view text) {
  std::string out;
  std::size_t shown = 0;
  for (const char c : text) {
    // Tested before appending, so exactly 40 bytes get no dots.
    if (shown == excerptCharacters) return out + "...";
    const auto byte = static_cast<unsigned char>(c);
    // A backslash is escaped too, so a literal \x0A cannot pass for an escaped byte.
    if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
    // Counts source bytes: an escape adds one, not four.
    ++shown;
  }
  return out;
}

}  // namespace host
