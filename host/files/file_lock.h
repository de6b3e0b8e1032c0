// SPDX-License-Identifier: GPL-3.0-or-later
// What the save file needs of the operating system to be shared by programs running at
// once: an advisory lock that only one of them holds at a time, and a file for the new text
// under a name no other program uses. Each system has its own twin of this header's source.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "host/files/output_file.h"

namespace host {

// The reason the C library gave for the last call that failed (errno's text).
inline std::string lastSystemError() {
  return std::strerror(errno);
}

// Held from `take` until destroyed. The lock is on `lockFile` itself, a file made for it
// that is there only while a program holds it: programs that find it there wait for it.
class FileLock {
 public:
  // Waits a few seconds at most for another program to let go (not at all without `wait`:
  // for a lock held as long as a program runs). Throws std::runtime_error with the system's
  // reason.
  static FileLock take(const std::filesystem::path& lockFile, bool wait = true);
  FileLock(FileLock&& other) noexcept
      : handle_(std::exchange(other.handle_, -1)), file_(std::move(other.file_)) {}
  FileLock& operator=(FileLock&&) = delete;
  ~FileLock();

 private:
  FileLock(std::intptr_t handle, std::filesystem::path file)
      : handle_(handle), file_(std::move(file)) {}
  std::intptr_t handle_;
  std::filesystem::path file_;
};

struct TemporaryFile {
  std::filesystem::path path;
  OwnedFile file{nullptr, std::fclose};
};

// A new, empty file in `file`'s folder named `file` + ".new-" and a few random characters,
// created only if nothing has that name (a link there is never followed). Throws
// std::runtime_error with the system's reason.
TemporaryFile createTemporaryBeside(const std::filesystem::path& file);

}  // namespace host
