// SPDX-License-Identifier: GPL-3.0-or-later
// The messages' language on Windows: the locale variables where the user set them (as a
// POSIX shell or a test does), else the language of the user's Windows; the catalog is
// read by our own MoCatalog, and the console is told that the text is UTF-8 (and that the
// program writes its line ends itself).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/machine/mo_catalog.h"
#include "host/platform/message_catalog.h"

namespace host::platform {
namespace {

MoCatalog catalog;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "es_ES", say, from the language the user's Windows shows its own texts in.
std::string windowsLanguage() {
  std::wstring name(LOCALE_NAME_MAX_LENGTH, L'\0');
  const int n = ::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT),
                                   name.data(), static_cast<int>(name.size()), 0);
  std::string language;
  for (int i = 0; i + 1 < n; ++i) {
    const wchar_t c = name[static_cast<size_t>(i)];
    if (c > 0x7f) return {};
    language += c == L'-' ? '_' : static_cast<char>(c);
  }
  return language;
}

// The languages asked for, best first: GNU's LANGUAGE list unless the locale is "C".
std::vector<std::string> askedLanguages() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (locale = variable(name); !locale.empty()) break;
  }
  if (locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> languages;
  const std::string list = variable("LANGUAGE");
  for (size_t at = 0; at < list.size();) {
    const size_t colon = std::min(list.find(':', at), list.size());
    if (colon > at) languages.push_back(list.substr(at, colon - at));
    at = colon + 1;
  }
  if (languages.empty()) languages.push_back(locale.empty() ? windowsLanguage() : locale);
  return languages;
}

}  // namespace

void startCatalog(const std::filesystem::path& locales) {
  ::SetConsoleOutputCP(CP_UTF8);
  // What the program prints is the same bytes as on other systems: a line ends in "\n".
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  for (std::string language : askedLanguages()) {
    // es_ES.UTF-8@euro is looked for as es_ES, then as es.
    language = language.substr(0, language.find_first_of(".@"));
    for (const std::string& name : {language, language.substr(0, language.find('_'))}) {
      if (!name.empty() && catalog.load(locales / name / "LC_MESSAGES" / "caza.mo")) return;
    }
  }
}

const char* translate(const char* english) {
  const char* translation = catalog.find(english);
  return translation ? translation : english;
}

}  // namespace host::platform
