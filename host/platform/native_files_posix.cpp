// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "host/platform/native_files.h"

namespace host::platform {

// Opens files by descriptor and tells from their status whether they are regular, which file they
// are and whether they changed. Both opens are non-blocking, so a FIFO with nobody at its other
// end cannot hang them; isRegularFile can then check the descriptor and stopNonBlocking clear the
// flag. A failed system call gives -1, false or an empty value.
int openForReading(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int openForOutput(const std::filesystem::path& file) {
  // Without O_TRUNC an existing file keeps its bytes on opening. O_NOFOLLOW makes the open fail
  // when the last name is a link.
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

void stopNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

FileIdentity identityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

FileIdentity identityOfName(const std::filesystem::path& file) {
  struct stat st {};
  // lstat looks at a link itself, so a link gives the empty identity, whereas versionOf follows
  // it.
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

namespace {

FileVersion versionIn(const struct stat& info) {
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

FileVersion versionOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  return versionIn(info);
}

FileVersion versionOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return versionIn(info);
}

bool syncToDisk(std::FILE* stream) {
  // fsync reaches only what the kernel already holds, so the stream's own buffer goes out first.
  return std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

std::optional<std::filesystem::path> programFile() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self;
}

}  // namespace host::platform
