/*
 * Opens an output file by descriptor, so that the flags can refuse a link as the path's last part,
 * then wraps it in a stdio stream that closes itself.
 */
#include "host/headless/no_follow_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace host {

OwnedFile createForWriting(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == ELOOP) {
    throw std::runtime_error("no se escribe " + file.string() + ": es un enlace simbólico");
  }
  if (fd < 0) throw std::runtime_error("no se puede escribir " + file.string());
  FILE* stream = ::fdopen(fd, "wb");
  // No stream owns the descriptor yet, so it is closed by hand.
  if (!stream) {
    ::close(fd);
    throw std::runtime_error("no se puede escribir " + file.string());
  }
  return {stream, std::fclose};
}

}  // namespace host
