// SPDX-License-Identifier: GPL-3.0-or-later
// make_teclaint MAP OUT (installed as caza-keymap): builds teclaint.bin, the keyboard
// handler's file. Our handler is host code; what it reads from the file is its translation
// table: for each USB HID usage code 0..255, the PC scan code set 1 make code it stands
// for, 0 for keys it ignores. MAP is the text host/keymap_text.h describes.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "host/keymap_text.h"
#include "host/memory_map.h"
#include "host/messages.h"

namespace {

void usage(std::FILE* to) {
  std::fputs(host::tr("Usage: caza-keymap MAP OUT\n"
                      "Compiles the keyboard map MAP (lines of \"USB-usage scan-code\", as in\n"
                      "the game's keymap.txt) into OUT, a teclaint.bin for caza's data folder.\n"
                      "caza --keymap MAP reads the map itself, without compiling it.\n"),
             to);
}

}  // namespace

int main(int argc, char** argv) {
  host::startMessages();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc != 3) {
    usage(stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, host::tr("caza-keymap: cannot open %s\n"), argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  host::KeymapError error;
  const auto table = host::parseKeymap(text.str(), error);
  if (!table) {
    std::fprintf(stderr, "caza-keymap: %s:%d: %s\n", argv[1], error.line, error.message.c_str());
    return 1;
  }
  const auto header = host::loadHeader(host::bankSegment, host::handlerOffset,
                                       static_cast<uint16_t>(table->size()));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  out.write(reinterpret_cast<const char*>(table->data()),
            static_cast<std::streamsize>(table->size()));
  if (!out) {
    std::fprintf(stderr, host::tr("caza-keymap: cannot write %s\n"), argv[2]);
    return 1;
  }
  return 0;
}
