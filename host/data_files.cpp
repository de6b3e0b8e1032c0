// SPDX-License-Identifier: GPL-3.0-or-later
// A data file checked against its load header and copied into the graphics bank.
#include "host/data_files.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "host/messages.h"
#include "host/platform/native_files.h"
#include "host/utf8_path.h"

namespace host {
namespace {

// A file descriptor that closes itself.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `size` bytes, fewer only at the end of the file; -1 on a read error.
ssize_t readUpTo(int fd, uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

std::optional<std::string> loadIntoBank(const std::filesystem::path& file, GraphicsBank& bank,
                                        uint16_t offset, uint32_t capacity) {
  const std::string name = utf8Path(file.filename());
  // Opened without waiting, so that a FIFO cannot hold the program up before it is refused;
  // only a regular file is read, and never more of it than the header and the area.
  OpenFile in{platform::openForReading(file)};
  if (in.fd < 0)
    return formatMessage(tr("cannot open the file %s (%s)"), name.c_str(), utf8Path(file).c_str());
  std::uintmax_t size = 0;
  if (!platform::isRegularFile(in.fd, size)) {
    return formatMessage(tr("the file %s is not a regular file (%s)"), name.c_str(),
                         utf8Path(file).c_str());
  }
  std::array<uint8_t, loadHeaderSize> header{};
  const ssize_t headerBytes = readUpTo(in.fd, header.data(), header.size());
  if (headerBytes < 0) return formatMessage(tr("cannot read the file %s"), name.c_str());
  if (headerBytes == 0 || header[0] != loadFileMark) {
    return formatMessage(tr("the file %s is not a load file (it does not start with 0xFD)"),
                         name.c_str());
  }
  if (headerBytes < loadHeaderSize) {
    return formatMessage(tr("the file %s is too short: its load header is missing"), name.c_str());
  }
  const uint32_t length = header[loadHeaderLengthAt] | header[loadHeaderLengthAt + 1] << 8;
  const uint64_t present = size > loadHeaderSize ? size - loadHeaderSize : 0;
  const uint32_t count = length < present ? length : static_cast<uint32_t>(present);
  if (count > capacity) {
    return formatMessage(
        tr("the data of the file %s (%u bytes) do not fit in its memory area (%u bytes)"),
        name.c_str(), count, capacity);
  }
  std::vector<uint8_t> bytes(count);
  const ssize_t got = readUpTo(in.fd, bytes.data(), bytes.size());
  if (got < 0) return formatMessage(tr("cannot read the file %s"), name.c_str());
  // A file that shrank while it was read loads the bytes that were there.
  for (ssize_t i = 0; i < got; ++i) {
    bank.setByte(static_cast<uint16_t>(offset + i), bytes[static_cast<size_t>(i)]);
  }
  return std::nullopt;
}

}  // namespace host
