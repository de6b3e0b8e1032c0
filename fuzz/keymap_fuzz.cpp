// The keyboard map parser, on any text: it fills the table with scan codes 0-127 or
// names a line.
#include <cstdlib>
#include <sstream>

#include "tools/keymap_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<uint8_t> table;
  const int badLine = tools::parseKeymap(in, table);
  if (badLine < 0 || table.size() != 256) std::abort();
  for (const uint8_t code : table) {
    if (code > 127) std::abort();
  }
  return 0;
}
