// SPDX-License-Identifier: GPL-3.0-or-later
// The save file's lock and temporary files on POSIX systems: flock(2) and mkstemp(3).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "host/files/file_lock.h"
#include "host/machine/messages.h"

namespace host {
namespace {

// A save takes milliseconds: a lock held longer belongs to a program that is stuck.
constexpr int lockAttempts = 500;
constexpr auto lockPause = std::chrono::milliseconds(10);

// `message` names the file, then gives the system's reason.
[[noreturn]] void failWith(const char* message, const std::filesystem::path& file) {
  throw std::runtime_error(formatMessage(message, file.c_str(), lastSystemError().c_str()));
}

}  // namespace

namespace {

// Whether `fd` is still the file named `path`: the holder before may have removed it
// just before letting go, and a lock on a file no longer there keeps out no one.
bool stillNamed(int fd, const std::filesystem::path& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FileLock FileLock::take(const std::filesystem::path& lockFile, bool wait) {
  for (int attempt = 0;; ++attempt) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) failWith(tr("cannot lock %s: %s"), lockFile);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (stillNamed(fd, lockFile)) return FileLock(fd, lockFile);
      errno = EWOULDBLOCK;
    }
    const int reason = errno;
    ::close(fd);
    errno = reason;
    if ((reason != EWOULDBLOCK && reason != EINTR) || !wait || attempt == lockAttempts) {
      failWith(tr("cannot lock %s: %s"), lockFile);
    }
    std::this_thread::sleep_for(lockPause);
  }
}

FileLock::~FileLock() {
  if (handle_ < 0) return;
  // Removed while still held, so that the folder keeps nothing but the save; whoever waits
  // on the removed file finds it gone once it has the lock, and makes a new one.
  ::unlink(file_.c_str());
  ::close(static_cast<int>(handle_));
}

TemporaryFile createTemporaryBeside(const std::filesystem::path& file) {
  std::string name = file.string() + ".new-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) failWith(tr("cannot create a file beside %s: %s"), file);
  FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    const int reason = errno;
    ::close(fd);
    ::unlink(name.c_str());
    errno = reason;
    failWith(tr("cannot create a file beside %s: %s"), file);
  }
  return {name, OwnedFile(stream, std::fclose)};
}

}  // namespace host
