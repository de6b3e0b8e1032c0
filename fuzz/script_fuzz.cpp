// SPDX-License-Identifier: GPL-3.0-or-later
// The headless script parser, on any text: it parses or names a line and a fault, and
// quotes at most a short printable excerpt of it.
#include <cstdlib>
#include <string>

#include "host/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ScriptError error;
  const auto script =
      host::parseScript(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    // The longest: a fixed text of some 60 characters and an excerpt of 40 bytes, each
    // shown as \xHH at worst.
    if (error.line < 1 || error.message.size() > 256) std::abort();
    for (const char c : error.message) {
      if (c < 0x20 || c > 0x7E) std::abort();
    }
    return 0;
  }
  uint64_t previous = 0;
  for (const auto& action : script->actions) {
    if (action.unit < previous || action.unit > script->endUnit) std::abort();
    previous = action.unit;
  }
  return 0;
}
