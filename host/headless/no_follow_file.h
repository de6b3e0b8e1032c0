// Opening the files a headless run writes into its output folder. A name there that is
// already a symbolic link is never written through: the run would overwrite whatever the
// link points at.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace host {

using OwnedFile = std::unique_ptr<FILE, int (*)(FILE*)>;

// Creates or empties `file` for writing; a symbolic link in its place is refused. Throws
// std::runtime_error with a one-line message naming the file if it cannot be opened.
OwnedFile createForWriting(const std::filesystem::path& file);

}  // namespace host
