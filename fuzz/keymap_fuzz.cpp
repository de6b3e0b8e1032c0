// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard map parser, on any text: it gives a full table of scan codes 0-127 or
// names a line.
#include <cstdlib>
#include <string_view>

#include "host/keymap_text.h"
#include "host/memory_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::KeymapError error;
  const auto table =
      host::parseKeymap(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!table) {
    if (error.line < 1 || error.message.empty()) std::abort();
    return 0;
  }
  if (table->size() != host::handlerCapacity) std::abort();
  for (const uint8_t code : *table) {
    if (code > 127) std::abort();
  }
  return 0;
}
