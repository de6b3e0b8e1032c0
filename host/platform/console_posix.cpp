// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/platform/console.h"

namespace host::platform {

// Both calls are stubs here: standard error counts as already connected.
bool connectToConsole() {
  return true;
}

void showFailureBox(const std::string&) {}

}  // namespace host::platform
