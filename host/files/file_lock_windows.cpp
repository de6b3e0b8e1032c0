// SPDX-License-Identifier: GPL-3.0-or-later
// The save file's lock and temporary files on Windows: LockFileEx on a lock file that goes
// with its last handle, and a file created only where no other has the name.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/files/file_lock.h"
#include "host/machine/messages.h"
#include "host/machine/utf8_path.h"

namespace host {
namespace {

// A save takes milliseconds: a lock held longer belongs to a program that is stuck.
constexpr int lockAttempts = 500;
constexpr auto lockPause = std::chrono::milliseconds(10);

// The system's own words for a failed Windows call, in UTF-8.
std::string windowsError(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || !text) return "error " + std::to_string(code);
  std::wstring wide(text, length);
  ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
    wide.pop_back();
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

[[noreturn]] void failWith(const char* message, const std::filesystem::path& file,
                           const std::string& reason) {
  throw std::runtime_error(formatMessage(message, utf8Path(file).c_str(), reason.c_str()));
}

}  // namespace

FileLock FileLock::take(const std::filesystem::path& lockFile, bool wait) {
  // Every program opens the lock file to be deleted with its last handle, so that the
  // folder keeps nothing but the save once no program holds or waits for the lock.
  const HANDLE handle =
      ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failWith(tr("cannot lock %s: %s"), lockFile, windowsError(::GetLastError()));
  }
  for (int attempt = 0;; ++attempt) {
    OVERLAPPED whole{};
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &whole)) {
      return FileLock(reinterpret_cast<std::intptr_t>(handle), lockFile);
    }
    const DWORD reason = ::GetLastError();
    if (reason != ERROR_LOCK_VIOLATION || !wait || attempt == lockAttempts) {
      ::CloseHandle(handle);
      failWith(tr("cannot lock %s: %s"), lockFile, windowsError(reason));
    }
    std::this_thread::sleep_for(lockPause);
  }
}

FileLock::~FileLock() {
  if (handle_ < 0) return;
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED whole{};
  ::UnlockFileEx(handle, 0, 1, 0, &whole);
  ::CloseHandle(handle);
}

TemporaryFile createTemporaryBeside(const std::filesystem::path& file) {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix = ".new-";
    for (int k = 0; k < 6; ++k) suffix += letters[letter(pick)];
    std::filesystem::path name = file;
    name += suffix;
    // _O_EXCL: made here, or not at all; nothing already at the name is ever written through.
    const int fd = ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) failWith(tr("cannot create a file beside %s: %s"), file, lastSystemError());
    FILE* stream = ::_fdopen(fd, "wb");
    if (!stream) {
      const std::string reason = lastSystemError();
      ::_close(fd);
      ::_wunlink(name.c_str());
      failWith(tr("cannot create a file beside %s: %s"), file, reason);
    }
    return {name, OwnedFile(stream, std::fclose)};
  }
  errno = EEXIST;
  failWith(tr("cannot create a file beside %s: %s"), file, lastSystemError());
}

}  // namespace host
