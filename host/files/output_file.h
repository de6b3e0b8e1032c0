// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program writes (snapshots, the WAV, screenshots, the save file), and the
// one error they all raise: a std::runtime_error naming the file that cannot be written. A
// name that is already a symbolic link is never written through: that would overwrite
// whatever it points at.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace host {

using OwnedFile = std::unique_ptr<FILE, int (*)(FILE*)>;

[[noreturn]] void cannotWrite(const std::filesystem::path& file);
// Creates or empties `file` for writing; a symbolic link in its place is refused.
OwnedFile createForWriting(const std::filesystem::path& file);
// Writes `bytes` as the whole file, the same way.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace host
