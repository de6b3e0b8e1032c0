// SPDX-License-Identifier: GPL-3.0-or-later
// The few file calls that differ between POSIX systems and Windows, each behind one
// function (native_files_posix.cpp, native_files_windows.cpp); the rest of the program
// uses the C and C++ libraries and std::filesystem. Paths are opened by their wide names
// on Windows, so that any folder name works, whatever the system's code page.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

namespace host::platform {

// A file descriptor for reading `file`, opened so that a FIFO or a device cannot hold the
// program up before it is looked at; -1 with errno set on failure.
int openForReading(const std::filesystem::path& file);

// A file descriptor for writing `file`, created or emptied; a symbolic link there is not
// followed (-1 with errno ELOOP), nor is anything else made to wait; -1 with errno on failure.
int createForWriting(const std::filesystem::path& file);

// Whether what `fd` names is a plain file, and its size in bytes.
bool isRegularFile(int fd, std::uintmax_t& size);

// Writes what `stream` holds through to the disk; false on failure.
bool syncToDisk(std::FILE* stream);

// The running program's own file, if the system says.
std::optional<std::filesystem::path> programFile();

}  // namespace host::platform
