// SPDX-License-Identifier: GPL-3.0-or-later
// A look drawn over the enlarged picture, as the window and the page both draw it. The
// looks' names are the settings' (look.h); what each one does to the shown rows is its own
// file in this folder, NAME_look.cpp, which defines NAMEDrawing() (host/present/CMakeLists.txt
// finds them), the look's dashes underscores in both (crt_strong_look.cpp, "crt-strong").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/present/enlargement.h"
#include "host/present/look.h"

namespace host {

// A new drawing of `look`; null for one that leaves the pixels as they are (plain).
std::unique_ptr<ShownLook> lookDrawing(Look look);
// The names of the looks a file draws, as the build found them.
std::vector<std::string> drawnLooks();

}  // namespace host
