// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file the program is pointed at without trusting it: opened without waiting, so
// that a FIFO cannot hold the program up, and read only if it is a regular file (not a
// folder, a device such as /dev/zero, or a FIFO), and never further than the caller needs.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/platform/native_files.h"

namespace host {

enum class FileFault { none, cannotOpen, notRegular, tooBig, cannotRead };

// An open file descriptor that closes itself.
class RegularFile {
 public:
  // Opens `file`; fault() says why it cannot be read, if it cannot.
  explicit RegularFile(const std::filesystem::path& file);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  FileFault fault() const { return fault_; }
  // The system's errno for a file that could not be opened or read, 0 for none.
  int systemError() const { return error_; }
  uint64_t size() const { return size_; }  // when it was opened
  // The version of the file open now, looked at through the descriptor: no name to look up.
  platform::FileVersion version() const { return platform::versionOf(fd_); }
  // Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
  ssize_t readUpTo(uint8_t* into, size_t size);

 private:
  int fd_ = -1;
  FileFault fault_ = FileFault::none;
  int error_ = 0;
  uint64_t size_ = 0;
};

// The whole of a regular file of at most `maxBytes` into `bytes`; otherwise the fault, and
// the system's errno for it into `systemError` where one is given.
FileFault readSmallFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                        int* systemError = nullptr);

}  // namespace host
