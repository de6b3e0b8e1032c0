// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard map as --keymap reads it, on any file contents: the loader fills the
// handler's table with scan codes 0-127, and nothing else of the bank, or names the file
// in one line (and the line of the map at fault).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/machine/graphics_bank.h"
#include "host/machine/keymap_text.h"
#include "host/machine/memory_map.h"

namespace {

// The file the loader reads: in memory, but a regular file to it.
struct MemoryFile {
  int fd;
  std::string name;
};
const MemoryFile& mapFile() {
  static const MemoryFile file = [] {
    const int fd = memfd_create("keymap", 0);
    return MemoryFile{fd, "/proc/self/fd/" + std::to_string(fd)};
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = mapFile().fd;
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  static host::GraphicsBank bank;
  for (uint32_t i = 0; i < 0x10000; ++i) bank.setByte(static_cast<uint16_t>(i), 0xA5);
  uint64_t checksum = 0;
  const auto error = host::loadKeymapFile(mapFile().name, bank, &checksum);
  if (error) {
    if (error->find(mapFile().name) == std::string::npos || error->find('\n') != std::string::npos)
      std::abort();
    return 0;
  }
  for (uint32_t i = 0; i < 0x10000; ++i) {
    const uint8_t b = bank.byte(static_cast<uint16_t>(i));
    const bool table = i >= host::handlerOffset && i < host::handlerOffset + host::handlerCapacity;
    if (table ? b > 127 : b != 0xA5) std::abort();
  }
  return 0;
}
