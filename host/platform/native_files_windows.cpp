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

// The volume and the file's number on it: what Windows tells one file from another by.
FileIdentity identityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  // Directories and reparse points, symbolic links among them, come out as unknown, as does a
  // handle that failed to open.
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return {};
  }
  // The two 32-bit halves make one number: high 1 and low 2 give 0x100000002.
  return {true, info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

FileIdentity identityOf(int fd) {
  // The handle still belongs to the descriptor, so it is not closed here.
  return identityOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

FileIdentity identityOfName(const std::filesystem::path& file) {
  // Opened to be looked at only, a link itself rather than what it names.
  const HANDLE handle = ::CreateFileW(
      file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  const FileIdentity identity = identityOfHandle(handle);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return identity;
}

FileVersion versionOf(const std::filesystem::path& file) {
  struct _stat64 st {};
  if (::_wstat64(file.c_str(), &st) != 0) return {};
  // _stat64 keeps times in whole seconds, so nanoseconds stays 0.
  return {true,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtime),
          0};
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
