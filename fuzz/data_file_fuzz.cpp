// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file loader, on any file contents. The first byte picks the area: the graphics
// (0xFE00 bytes at 0) or the keyboard handler's table (256 bytes at 0xFE00). Nothing may
// land outside the area, whatever the load header says.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/machine/data_files.h"

namespace {

constexpr uint16_t keyboardArea = 0xFE00;
constexpr uint32_t keyboardAreaSize = 256;

// The file the loader reads: in memory, but a regular file to it.
int contentsFile() {
  static const int fd = memfd_create("data-file", 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool keyboard = data[0] & 1;
  const int fd = contentsFile();
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  if (size > 1 && pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1)) std::abort();
  static host::GraphicsBank bank;
  for (uint32_t i = 0; i < 0x10000; ++i) bank.setByte(static_cast<uint16_t>(i), 0xA5);
  const uint16_t offset = keyboard ? keyboardArea : 0;
  const uint32_t capacity = keyboard ? keyboardAreaSize : keyboardArea;
  const auto error =
      host::loadIntoBank("/proc/self/fd/" + std::to_string(fd), bank, offset, capacity);
  if (error && (error->empty() || error->find('\n') != std::string::npos)) std::abort();
  for (uint32_t i = 0; i < 0x10000; ++i) {
    const bool inside = i >= offset && i < offset + capacity;
    if (!inside && bank.byte(static_cast<uint16_t>(i)) != 0xA5) std::abort();
  }
  return 0;
}
