// SPDX-License-Identifier: GPL-3.0-or-later
// make_teclaint MAP OUT (installed as caza-keymap): builds teclaint.bin, the keyboard
// handler's file. Our handler is host code; what it reads from the file is its translation
// table: for each USB HID usage code 0..255, the PC scan code set 1 make code it stands
// for, 0 for keys it ignores. MAP is the text host/machine/keymap_text.h describes.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/machine/keymap_text.h"
#include "host/machine/messages.h"

namespace {

void usage() {
  std::fputs(host::tr("Usage: caza-keymap MAP OUT\n"
                      "Compiles the keyboard map MAP (lines of \"USB-usage scan-code\", as in\n"
                      "the game's keymap.txt) into OUT, a teclaint.bin for caza's data folder.\n"
                      "caza --keymap MAP reads the map itself, without compiling it.\n"),
             stdout);
}

}  // namespace

int main(int argc, char** argv) {
  host::startMessages();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage();
    return 0;
  }
  if (argc != 3) {
    // One line, as caza says a bad command line.
    std::fputs(host::tr("caza-keymap: it takes a map and the file to write (see caza-keymap "
                        "--help)\n"),
               stderr);
    return 2;
  }
  std::string text;
  if (auto error = host::readKeymapFile(argv[1], text)) {
    std::fprintf(stderr, "caza-keymap: %s\n", error->c_str());
    return 1;
  }
  host::KeymapError error;
  const auto table = host::parseKeymap(text, error);
  if (!table) {
    std::fprintf(stderr, "caza-keymap: %s:%d: %s\n", argv[1], error.line, error.message.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = host::compiledKeymap(*table);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, host::tr("caza-keymap: cannot write %s\n"), argv[2]);
    return 1;
  }
  return 0;
}
