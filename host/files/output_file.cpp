// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program writes: created without following links, blocking or writing
// through another name, and the error they raise.
#include "host/files/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/machine/messages.h"
#include "host/machine/utf8_path.h"
#include "host/platform/native_files.h"

namespace host {
namespace {

[[noreturn]] void refuse(int fd, const char* why, const std::filesystem::path& file) {
  if (fd >= 0) ::close(fd);
  throw std::runtime_error(formatMessage(why, utf8Path(file).c_str()));
}

// The regular file an open stream writes, to tell whether a name still stands for it.
using Identity = platform::FileIdentity;

Identity identityOf(FILE* stream) {
  return platform::identityOf(::fileno(stream));
}

void removeIfStill(const std::filesystem::path& file, const Identity& opened) {
  if (opened.known && platform::identityOfName(file) == opened) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

}  // namespace

void cannotWrite(const std::filesystem::path& file) {
  throw std::runtime_error(formatMessage(tr("cannot write %s"), utf8Path(file).c_str()));
}

void cannotWrite(const std::filesystem::path& file, int error) {
  throw std::runtime_error(
      formatMessage(tr("cannot write %s (%s)"), utf8Path(file).c_str(), std::strerror(error)));
}

OwnedFile createForWriting(const std::filesystem::path& file) {
  // Not emptied on opening: what is there is looked at first. Without a reader a FIFO
  // fails to open at once (ENXIO) instead of waiting for one.
  const int fd = platform::openForOutput(file);
  if (fd < 0 && errno == ELOOP) {
    throw std::runtime_error(
        formatMessage(tr("not writing %s: it is a symbolic link"), utf8Path(file).c_str()));
  }
  if (fd < 0 && errno == ENXIO) refuse(fd, tr("not writing %s: it is not a regular file"), file);
  if (fd < 0) cannotWrite(file, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    cannotWrite(file, error);
  }
  if (S_ISREG(st.st_mode)) {
    if (st.st_nlink > 1) refuse(fd, tr("not writing %s: it has other names (hard links)"), file);
    if (::ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      cannotWrite(file, error);
    }
  } else if (!S_ISCHR(st.st_mode)) {
    refuse(fd, tr("not writing %s: it is not a regular file"), file);
  }
  platform::stopNonBlocking(fd);
  FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    const int error = errno;
    ::close(fd);
    cannotWrite(file, error);
  }
  return {stream, std::fclose};
}

void discardFile(const std::filesystem::path& file, OwnedFile out) {
  if (!out) return;
  const Identity opened = identityOf(out.get());
  std::fclose(out.release());
  removeIfStill(file, opened);
}

void closeFile(const std::filesystem::path& file, OwnedFile out) {
  const Identity opened = identityOf(out.get());
  const bool flushed = std::fflush(out.get()) == 0;
  int error = errno;
  const bool closed = std::fclose(out.release()) == 0;
  if (flushed && closed) return;
  if (flushed) error = errno;
  removeIfStill(file, opened);
  cannotWrite(file, error);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  OwnedFile out = createForWriting(file);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) {
    const int error = errno;
    discardFile(file, std::move(out));
    cannotWrite(file, error);
  }
  closeFile(file, std::move(out));
}

}  // namespace host
