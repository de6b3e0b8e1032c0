// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/platform/arguments.h"

namespace host::platform {

// Copies the argument bytes unchanged; an argc of 0 gives an empty list.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

}  // namespace host::platform
