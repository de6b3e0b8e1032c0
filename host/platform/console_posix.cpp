// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/platform/console.h"

namespace host::platform {

void releaseLoneConsole() {}

}  // namespace host::platform
