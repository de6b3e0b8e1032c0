// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own messages (help, errors, notices; not the game's screens) are written
// in English in the code and shown in the user's language where a translation exists:
// GNU gettext's catalog "caza", po/<language>.po in the sources, built into
// <language>/LC_MESSAGES/caza.mo in the build's locale folder and in share/locale.
// A new message goes through tr(); scripts/update_po.sh then adds it to po/caza.pot and
// the .po files, where its translation is written.
#pragma once

#include <string>

namespace host {

// Chooses the messages' language from the environment (LC_ALL, LC_MESSAGES, LANG, and
// GNU's LANGUAGE) and finds the catalogs. Called once, first thing in main().
void startMessages();

// `english` as the user reads it. A message with values in it is a printf format, filled
// by formatMessage(); the compiler checks the values against the English text.
__attribute__((format_arg(1))) const char* tr(const char* english);

std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Marks a message kept in a constant, for the catalog; it is passed through tr() where shown.
constexpr const char* translatedWhereShown(const char* english) {
  return english;
}

// Why the system refused a file (`error`, an errno value), in the user's language: our own
// words for the refusals a player meets (no such file, no permission), the system's for the
// rest.
std::string systemReason(int error);

// What --version prints: the program and its version, the copyright and the licence.
std::string versionText(const char* version);

}  // namespace host
