// SPDX-License-Identifier: GPL-3.0-or-later
// The messages' language and catalog as the platform has them: GNU gettext where the C
// library has it (message_catalog_gettext.cpp); elsewhere the language the user's
// environment or system names and our own reading of the compiled catalog
// (message_catalog_windows.cpp).
#pragma once

#include <filesystem>

namespace host::platform {

// Chooses the language and opens its catalog, LANG/LC_MESSAGES/caza.mo in `locales`.
void startCatalog(const std::filesystem::path& locales);

// `english` in the chosen language, or itself where the catalog has no translation.
const char* translate(const char* english);

}  // namespace host::platform
