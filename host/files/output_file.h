// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program writes (snapshots, the WAV, screenshots, recordings, the save file),
// and the one error they all raise: a std::runtime_error naming the file that cannot be
// written. A name is written only when it is a regular file of its own, or a character
// device such as /dev/null: a symbolic link would overwrite whatever it points at, a second
// (hard) link another file's contents, and a FIFO would hold the program up until someone
// reads it. A file that fails half-way is removed, so a failed run leaves no half-made file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace host {

using OwnedFile = std::unique_ptr<FILE, int (*)(FILE*)>;

[[noreturn]] void cannotWrite(const std::filesystem::path& file);
// The same with the system's reason (an errno value): "No space left on device".
[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error);
// Creates or empties `file` for writing, refusing the names above; throws without having
// touched what was there.
OwnedFile createForWriting(const std::filesystem::path& file);
// Closes `out` and removes `file` if it is still the regular file `out` wrote: a device
// named as the output is left alone. For a file that failed, or that a failed run made.
void discardFile(const std::filesystem::path& file, OwnedFile out);
// Flushes and closes `out`; on a failure removes the file, as above, and throws.
void closeFile(const std::filesystem::path& file, OwnedFile out);
// Writes `bytes` as the whole file, the same way; on a failure there is no file left.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace host
