// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as UTF-8 text, whatever the system's own encoding of it.
#pragma once

#include <string>
#include <vector>

namespace host::platform {

// The program's arguments, its name first. POSIX systems pass them as they are; Windows
// gives main() the system code page's rendering, so they are taken again from the wide
// command line.
std::vector<std::string> utf8Arguments(int argc, char** argv);

}  // namespace host::platform
