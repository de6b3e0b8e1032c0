// SPDX-License-Identifier: GPL-3.0-or-later
// The few file calls that differ between POSIX systems and Windows, each behind one
// function (native_files_posix.cpp, native_files_windows.cpp); the rest of the program
// uses the C and C++ libraries and std::filesystem. Paths are opened by their wide names
// on Windows, so that any folder name works, whatever the system's code page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace host::platform {

// A file descriptor for reading `file`, opened so that a FIFO or a device cannot hold the
// program up before it is looked at; -1 with errno set on failure.
int openForReading(const std::filesystem::path& file);

// A file descriptor for the program's own output files: created if missing but not
// emptied, a symbolic link not followed (-1, errno ELOOP), and a FIFO without a reader not
// waited for (-1, errno ENXIO).
int openForOutput(const std::filesystem::path& file);

// Whether `fd` is open on a regular file: not a folder, a FIFO or a device. On Windows a
// name such as NUL, AUX or COM1 is a device in any folder, whatever it ends with
// (`nul.caza`), and the name alone does not show it.
bool isRegularFile(int fd);

// From now on reads and writes on `fd` wait, as a plain file's do.
void stopNonBlocking(int fd);

// Which file a name or an open file is: two identities that are equal and known are the
// same file.
struct FileIdentity {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The regular file `fd` is open on (unknown for anything else).
FileIdentity identityOf(int fd);
// The regular file `file` names itself, a link not followed (unknown for anything else).
FileIdentity identityOfName(const std::filesystem::path& file);

// What tells one version of a file from the next: which file it is, its size and when it
// was last written. Unknown where the file cannot be looked at; unknown versions are never
// equal.
struct FileVersion {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const FileVersion& o) const {
    return known && o.known && device == o.device && inode == o.inode && size == o.size &&
           seconds == o.seconds && nanoseconds == o.nanoseconds;
  }
};
// The version of the file `file` names, a link followed.
FileVersion versionOf(const std::filesystem::path& file);
// The version of the file `fd` is open on: no name to look up, so it costs less than the
// name's, and it is comparable with it.
FileVersion versionOf(int fd);

// Writes what `stream` holds through to the disk; false on failure.
bool syncToDisk(std::FILE* stream);

// The running program's own file, if the system says.
std::optional<std::filesystem::path> programFile();

}  // namespace host::platform
