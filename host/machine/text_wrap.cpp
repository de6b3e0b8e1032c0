// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/machine/text_wrap.h"

#include <algorithm>

namespace host {
namespace {

// One line of `text` (no line break in it) wrapped, its own leading blanks kept.
std::string wrapLine(std::string_view line, size_t width, size_t indent) {
  // For an empty or all-blank line the search gives npos; the min turns that into the size, so the
  // blanks are kept whole.
  const size_t lead = std::min(line.find_first_not_of(' '), line.size());
  std::string out(line.substr(0, lead));
  size_t used = lead;
  bool lineHasWord = false;
  size_t at = lead;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find(' ', start), line.size());
    const std::string_view word = line.substr(start, end - start);
    const size_t length = characterCount(word);
    // The 1 is the joining blank: at width 10 with 6 used, 3 characters fit and 4 wrap. Without
    // lineHasWord, an overlong first word would leave a blank line above it.
    if (lineHasWord && used + 1 + length > width) {
      out += "\n" + std::string(indent, ' ');
      used = indent;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++used;
    }
    out += word;
    used += length;
    lineHasWord = true;
    at = end;
  }
  return out;
}

}  // namespace

size_t characterCount(std::string_view utf8) {
  // UTF-8 continuation bytes are 10xxxxxx; skipping them counts ñ (C3 B1) once.
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string wrapWords(std::string_view text, size_t width, size_t indent) {
  std::string out;
  while (true) {
    const size_t end = text.find('\n');
    // With no break left, end is npos and substr takes the whole rest, possibly empty.
    out += wrapLine(text.substr(0, end), width, indent);
    if (end == std::string_view::npos) return out;
    out += '\n';
    text.remove_prefix(end + 1);
  }
}

}  // namespace host
