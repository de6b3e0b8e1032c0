// SPDX-License-Identifier: GPL-3.0-or-later
// Files opened without waiting and read only when they are regular files.
#include "host/machine/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/platform/native_files.h"

namespace host {

// Faults are recorded, not thrown. A file that opens but then fails a check keeps its descriptor
// until the destructor, and notRegular leaves error_ at 0.
RegularFile::RegularFile(const std::filesystem::path& file) : fd_(platform::openForReading(file)) {
  struct stat info {};
  if (fd_ < 0) {
    fault_ = FileFault::cannotOpen;
    error_ = errno;
  } else if (::fstat(fd_, &info) != 0) {
    fault_ = FileFault::cannotRead;
    error_ = errno;
  } else if (!platform::isRegularFile(fd_)) {
    fault_ = FileFault::notRegular;
  } else {
    size_ = static_cast<uint64_t>(info.st_size);
  }
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

// read() may deliver less than asked, so it is repeated until `size` bytes are in or it returns 0,
// the end of the file.
ssize_t RegularFile::readUpTo(uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, into + done, size - done);
    // A signal cut the call short before any byte came: try again.
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read go uncounted; errno stays set for readSmallFile() to pass on.
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

FileFault readSmallFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                        int* systemError) {
  RegularFile in(file);
  // Copied on success too, so the caller's variable becomes 0.
  if (systemError) *systemError = in.systemError();
  if (in.fault() != FileFault::none) return in.fault();
  if (in.size() > maxBytes) return FileFault::tooBig;
  // One byte more than allowed: a file that grew since it was opened is still caught.
  bytes.resize(maxBytes + 1);
  const ssize_t got = in.readUpTo(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  if (got < 0) {
    if (systemError) *systemError = errno;
    return FileFault::cannotRead;
  }
  // With maxBytes 10 the buffer is 11: a 4-byte file is cut to 4, while one grown to 15 fills all
  // 11 and is tooBig.
  bytes.resize(static_cast<size_t>(got));
  return bytes.size() > maxBytes ? FileFault::tooBig : FileFault::none;
}

}  // namespace host
