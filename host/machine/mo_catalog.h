// SPDX-License-Identifier: GPL-3.0-or-later
// A compiled message catalog (a GNU .mo file, as msgfmt writes it) read into memory, for
// the platforms whose C library has no gettext.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace host {

class MoCatalog {
 public:
  // Reads `file`; false, leaving the catalog empty, if it is missing or not a catalog.
  bool load(const std::filesystem::path& file);

  // The translation of `english`, or nullptr where the catalog has none.
  const char* find(const char* english) const;

 private:
  std::unordered_map<std::string, std::string> translations_;
};

}  // namespace host
