// The files a headless run writes, and the one error they all raise: a std::runtime_error
// naming the file that cannot be written.
#pragma once

#include <filesystem>
#include <string>

namespace host {

[[noreturn]] void cannotWrite(const std::filesystem::path& file);
// Writes `bytes` as the whole file.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace host
