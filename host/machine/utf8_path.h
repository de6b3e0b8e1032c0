// SPDX-License-Identifier: GPL-3.0-or-later
// Paths to and from UTF-8 text. The program's text (its command line, its messages, SDL's
// folder names) is UTF-8 everywhere, but a path's narrow string is in the system's own
// encoding, which on Windows is a code page: names with Ñ or accents go through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace host
