// SPDX-License-Identifier: GPL-3.0-or-later
// The messages' language and catalogs, through glibc's gettext.
#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "host/platform/message_catalog.h"

namespace host::platform {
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

void startCatalog(const std::filesystem::path& locales) {
  if (!std::setlocale(LC_MESSAGES, "")) {
    // The locale asked for is not installed, but its language is still the user's: GNU
    // gettext takes it from LANGUAGE under any locale but C, and C.UTF-8 is always there.
    const char* language = std::getenv("LANGUAGE");
    const char* asked = askedLocale();
    if (asked && !(language && *language)) ::setenv("LANGUAGE", asked, 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  ::bindtextdomain(domain, locales.c_str());
  ::bind_textdomain_codeset(domain, terminalCodeset().c_str());
  ::textdomain(domain);
}

const char* translate(const char* english) {
  return ::dgettext(domain, english);
}

}  // namespace host::platform
