// make_teclaint MAP OUT: builds teclaint.bin, the keyboard handler's file. Our handler is
// host code; what it reads from the file is its translation table: for each USB HID usage
// code 0..255, the PC scan code set 1 make code it stands for, 0 for keys it ignores.
// MAP lists "usage scancode" pairs (tools/keymap_parser.h).
#include <cstdio>
#include <fstream>
#include <vector>

#include "host/memory_map.h"
#include "tools/keymap_parser.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_teclaint MAP OUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_teclaint: cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> table;
  if (const int badLine = tools::parseKeymap(in, table)) {
    std::fprintf(stderr, "make_teclaint: %s:%d: expected a usage 0-255 and a scan code 0-127\n",
                 argv[1], badLine);
    return 1;
  }
  const auto header =
      host::loadHeader(host::bankSegment, host::handlerOffset, static_cast<uint16_t>(table.size()));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  out.write(reinterpret_cast<const char*>(table.data()),
            static_cast<std::streamsize>(table.size()));
  if (!out) {
    std::fprintf(stderr, "make_teclaint: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
