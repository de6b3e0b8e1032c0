// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program writes: created without following links, and the error they raise.
#include "host/files/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "host/messages.h"
#include "host/platform/native_files.h"
#include "host/utf8_path.h"

namespace host {

void cannotWrite(const std::filesystem::path& file) {
  throw std::runtime_error(formatMessage(tr("cannot write %s"), utf8Path(file).c_str()));
}

OwnedFile createForWriting(const std::filesystem::path& file) {
  const int fd = platform::createForWriting(file);
  if (fd < 0 && errno == ELOOP) {
    throw std::runtime_error(
        formatMessage(tr("not writing %s: it is a symbolic link"), utf8Path(file).c_str()));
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
