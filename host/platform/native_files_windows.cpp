// SPDX-License-Identifier: GPL-3.0-or-later
// The native file calls on Windows, through the wide-character names.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "host/platform/native_files.h"

namespace host::platform {

// Does the file calls through the wide C runtime functions and Win32 handles. Descriptors are
// opened in binary mode, so bytes pass without line-end translation, and child processes do not
// inherit them. Both identity functions end in identityOfHandle, so a descriptor and a name give
// comparable values.
int openForReading(const std::filesystem::path& file) {
  return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int openForOutput(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
    errno = ELOOP;
    return -1;
  }
  return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

// Windows files do not block.
void stopNonBlocking(int) {}

namespace {

// A file opened to be looked at only; FILE_FLAG_OPEN_REPARSE_POINT in `flags` takes a link
// itself rather than what it names.
HANDLE openToLookAt(const std::filesystem::path& file, DWORD flags) {
  return ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// What `look` tells of the file `file` names, through a handle opened for that alone.
template <typename Look>
auto lookAtName(const std::filesystem::path& file, DWORD flags, Look look) {
  const HANDLE handle = openToLookAt(file, flags);
  const auto seen = look(handle);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return seen;
}

bool informationOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info);
}

std::uint64_t joined(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The volume and the file's number on it: what Windows tells one file from another by.
FileIdentity identityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!informationOf(handle, info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return {};
  }
  return {true, info.dwVolumeSerialNumber, joined(info.nFileIndexHigh, info.nFileIndexLow)};
}

// The file, its size and its last write, in steps of 100 ns since 1601 (a version is only
// ever compared with another), from the one call for a name and an open file alike.
FileVersion versionOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!informationOf(handle, info)) return {};
  const std::uint64_t written =
      joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  return {true,
          info.dwVolumeSerialNumber,
          joined(info.nFileIndexHigh, info.nFileIndexLow),
          joined(info.nFileSizeHigh, info.nFileSizeLow),
          static_cast<std::int64_t>(written / 10'000'000),
          static_cast<std::int64_t>(written % 10'000'000 * 100)};
}

HANDLE handleOf(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

// The C library's own look calls a device a character device, but only the system's file
// type of the handle tells a file on a disk from everything else for certain.
bool isRegularFile(int fd) {
  struct _stat64 info {};
  return ::GetFileType(handleOf(fd)) == FILE_TYPE_DISK && ::_fstat64(fd, &info) == 0 &&
         (info.st_mode & _S_IFMT) == _S_IFREG;
}

FileIdentity identityOf(int fd) {
  return identityOfHandle(handleOf(fd));
}

FileIdentity identityOfName(const std::filesystem::path& file) {
  return lookAtName(file, FILE_FLAG_OPEN_REPARSE_POINT, identityOfHandle);
}

FileVersion versionOf(const std::filesystem::path& file) {
  return lookAtName(file, 0, versionOfHandle);
}

FileVersion versionOf(int fd) {
  return versionOfHandle(handleOf(fd));
}

bool syncToDisk(std::FILE* stream) {
  return std::fflush(stream) == 0 && ::_commit(::_fileno(stream)) == 0;
}

std::optional<std::filesystem::path> programFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::nullopt;
    // A name that does not fit returns the full buffer size, so only a smaller n is a complete
    // name, its length without the terminating zero. Otherwise the buffer doubles, from 260 to 520
    // and so on, and the call is repeated.
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace host::platform
