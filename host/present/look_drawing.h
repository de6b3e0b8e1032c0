// SPDX-License-Identifier: GPL-3.0-or-later
// A look drawn over the enlarged picture, as the window and the page both draw it. The
// looks' names are the settings' (look.h); what each one does to the shown rows is here.
#pragma once

#include <memory>

#include "host/present/enlargement.h"
#include "host/present/look.h"

namespace host {

// A new drawing of `look`; null for one that leaves the pixels as they are (plain).
std::unique_ptr<ShownLook> lookDrawing(Look look);

}  // namespace host
