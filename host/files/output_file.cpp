// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program writes: created without following links, and the error they raise.
#include "host/files/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "host/messages.h"

namespace host {

void cannotWrite(const std::filesystem::path& file) {
  throw std::runtime_error(formatMessage(tr("cannot write %s"), file.c_str()));
}

OwnedFile createForWriting(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == ELOOP) {
    throw std::runtime_error(
        formatMessage(tr("not writing %s: it is a symbolic link"), file.c_str()));
  }
  if (fd < 0) cannotWrite(file);
  FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    ::close(fd);
    cannotWrite(file);
  }
  return {stream, std::fclose};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  OwnedFile out = createForWriting(file);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
  if (!written || std::fclose(out.release()) != 0) cannotWrite(file);
}

}  // namespace host
