// SPDX-License-Identifier: GPL-3.0-or-later
// The messages' catalogs and their formatting; the language is chosen and the catalog read
// by the platform's own code (host/platform/message_catalog_*.cpp).
#include "host/machine/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/machine/data_directory.h"
#include "host/platform/message_catalog.h"

namespace host {
namespace {

// A folder of catalogs (LANG/LC_MESSAGES/caza.mo) is looked for beside the program (a
// build tree), then as share/locale beside its bin or games folder, then in the configured
// install prefix. A folder named "locale" that holds none of ours is not it (/usr/bin/locale
// is a program).
std::filesystem::path findLocaleDirectory() {
  std::vector<std::filesystem::path> candidates;
  if (const auto self = programDirectory()) {
    candidates.push_back(*self / "locale");
    candidates.push_back(self->parent_path() / "share" / "locale");
  }
  candidates.emplace_back(CAZA_INSTALL_LOCALEDIR);
  std::error_code ec;
  for (const auto& dir : candidates) {
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (std::filesystem::exists(it->path() / "LC_MESSAGES" / "caza.mo", ec)) return dir;
    }
  }
  return candidates.back();
}

}  // namespace

void startMessages() {
  platform::startCatalog(findLocaleDirectory());
}

const char* tr(const char* english) {
  return platform::translate(english);
}

std::string versionText(const char* version) {
  return formatMessage("caza %s\n%s", version,
                       tr("Copyright (C) 2026 The caza developers\n"
                          "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law."));
}

std::string systemReason(int error) {
  switch (error) {
    case ENOENT:
      return tr("there is no such file or folder");
    case EACCES:
    case EPERM:
      return tr("permission denied");
    case ENOTDIR:
      return tr("a part of the path is not a folder");
    case EISDIR:
      return tr("it is a folder");
    case ENAMETOOLONG:
      return tr("the name is too long");
    default:
      return std::strerror(error);
  }
}

std::string formatMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace host
