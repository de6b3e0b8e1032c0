// SPDX-License-Identifier: GPL-3.0-or-later
// The messages' language and catalogs, through glibc's gettext.
#include "host/messages.h"

#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/data_directory.h"

namespace host {
namespace {

constexpr const char* domain = "caza";

// The first of these variables that is set and not empty: the locale the user asked for.
const char* askedLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return nullptr;
}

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

// The character set the terminal expects, from the user's LC_CTYPE. The program's own
// LC_CTYPE stays "C", so that nothing the game reads or writes changes with the locale.
std::string terminalCodeset() {
  std::string codeset = "UTF-8";
  if (locale_t ctype = ::newlocale(LC_CTYPE_MASK, "", nullptr)) {
    codeset = ::nl_langinfo_l(CODESET, ctype);
    ::freelocale(ctype);
  }
  return codeset;
}

}  // namespace

void startMessages() {
  if (!std::setlocale(LC_MESSAGES, "")) {
    // The locale asked for is not installed, but its language is still the user's: GNU
    // gettext takes it from LANGUAGE under any locale but C, and C.UTF-8 is always there.
    const char* language = std::getenv("LANGUAGE");
    const char* asked = askedLocale();
    if (asked && !(language && *language)) ::setenv("LANGUAGE", asked, 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  ::bindtextdomain(domain, findLocaleDirectory().c_str());
  ::bind_textdomain_codeset(domain, terminalCodeset().c_str());
  ::textdomain(domain);
}

const char* tr(const char* english) {
  return ::dgettext(domain, english);
}

std::string versionText(const char* version) {
  return formatMessage("caza %s\n%s", version,
                       tr("Copyright (C) 2026 The caza developers\n"
                          "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law."));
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
