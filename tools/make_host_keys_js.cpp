// SPDX-License-Identifier: GPL-3.0-or-later
// make_host_keys_js OUT: writes the host's keys (host/present/host_keys.cpp) as the page's
// script host_keys.js, so that the page reads the window's very table before the program
// has loaded.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "host/present/host_keys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_host_keys_js OUT\n";
    return 2;
  }
  std::string js =
      "// SPDX-License-Identifier: GPL-3.0-or-later\n"
      "// Written by the build from the host's key table: the keys that are never the game's.\n"
      "'use strict';\n"
      "const cazaHostKeys = [\n";
  for (const host::HostKey& key : host::hostKeys()) {
    js += "  { code: '" + std::string(key.pageCode) + "', action: '" +
          std::string(host::entryOf(key.action).name) +
          "', withAlt: " + (key.withAlt ? "true" : "false") +
          ", repeats: " + (key.repeats ? "true" : "false") + " },\n";
  }
  js += "];\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << js;
  out.close();
  if (!out) {
    std::cerr << "make_host_keys_js: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
