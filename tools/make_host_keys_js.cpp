// SPDX-License-Identifier: GPL-3.0-or-later
// make_host_keys_js OUT: writes the host's keys (host/present/host_keys.cpp) as the page's
// script host_keys.js, so that the page reads the window's very table before the program
// has loaded; and the names of the host's other tables (the actions, the looks, the
// scalings, the options' settings), which the page's tests hold the page to.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/present/host_keys.h"
#include "host/present/look.h"
#include "host/present/settings.h"

namespace {

// The names of a table's rows as a JavaScript array.
template <class Rows, class Name>
std::string namesOf(const Rows& rows, Name name) {
  std::string js = "[";
  for (const auto& row : rows) js += (js.size() > 1 ? ", '" : "'") + std::string(name(row)) + "'";
  return js + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_host_keys_js OUT\n";
    return 2;
  }
  std::string js =
      "// SPDX-License-Identifier: GPL-3.0-or-later\n"
      "// Written by the build from the host's tables: the keys that are never the game's,\n"
      "// and the names of its actions, looks, scalings and options' settings.\n"
      "'use strict';\n"
      "const cazaHostKeys = [\n";
  for (const host::HostKey& key : host::hostKeys()) {
    js += "  { code: '" + std::string(key.pageCode) + "', action: '" +
          std::string(host::entryOf(key.action).name) +
          "', withAlt: " + (key.withAlt ? "true" : "false") +
          ", repeats: " + (key.repeats ? "true" : "false") + " },\n";
  }
  js += "];\n";
  const auto byName = [](const auto& row) { return row.name; };
  // The options' rows as the page shows them.
  std::vector<host::OptionRow> pageRows = host::optionRows();
  std::erase_if(pageRows, [](const host::OptionRow& row) { return row.windowOnly; });
  js +=
      "const cazaHostTables = {\n  actions: " + namesOf(host::hostActions, byName) +
      ",\n  looks: " + namesOf(host::looks, byName) +
      ",\n  scalings: " + namesOf(host::scalings, byName) + ",\n  optionRows: " +
      namesOf(pageRows, [](const host::OptionRow& row) { return host::settingName(row.setting); }) +
      ",\n};\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << js;
  out.close();
  if (!out) {
    std::cerr << "make_host_keys_js: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
