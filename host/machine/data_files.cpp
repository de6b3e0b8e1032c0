// SPDX-License-Identifier: GPL-3.0-or-later
// A data file checked against its load header and copied into the graphics bank.
#include "host/machine/data_files.h"

#include <array>
#include <vector>

#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/state_hash.h"
#include "host/machine/utf8_path.h"

namespace host {

// Reads a load file in two steps, header then data, and reports a fault as a message instead of
// throwing one of its own. The data waits in a local buffer until the read has succeeded, so a
// load that returns a message leaves both the bank and `checksum` as they were.
std::optional<std::string> loadIntoBank(const std::filesystem::path& file, GraphicsBank& bank,
                                        uint16_t offset, uint32_t capacity, uint64_t* checksum) {
  const std::string name = utf8Path(file.filename());
  // Only a regular file is read, and never more of it than the header and the area.
  RegularFile in(file);
  switch (in.fault()) {
    case FileFault::none:
      break;
    case FileFault::cannotOpen:
      return formatMessage(tr("cannot open the file %s (%s): %s"), name.c_str(),
                           utf8Path(file).c_str(), systemReason(in.systemError()).c_str());
    case FileFault::notRegular:
      return formatMessage(tr("the file %s is not a regular file (%s)"), name.c_str(),
                           utf8Path(file).c_str());
    case FileFault::tooBig:
    case FileFault::cannotRead:
      return formatMessage(tr("cannot read the file %s"), name.c_str());
  }
  std::array<uint8_t, loadHeaderSize> header{};
  const ssize_t headerBytes = in.readUpTo(header.data(), header.size());
  if (headerBytes < 0) return formatMessage(tr("cannot read the file %s"), name.c_str());
  // The mark is tested before the header's length, so an empty file or a wrong first byte counts
  // as not a load file, while a short file with the right mark is told its header is missing.
  if (headerBytes == 0 || header[0] != loadFileMark) {
    return formatMessage(tr("the file %s is not a load file (it does not start with 0xFD)"),
                         name.c_str());
  }
  if (headerBytes < loadHeaderSize) {
    return formatMessage(tr("the file %s is too short: its load header is missing"), name.c_str());
  }
  // The length word is little-endian: bytes 0x34 0x12 give 0x1234, or 4660.
  const uint32_t length = header[loadHeaderLengthAt] | header[loadHeaderLengthAt + 1] << 8;
  const uint64_t size = in.size();
  // Without the comparison, a size below the header's would wrap to a huge unsigned number.
  const uint64_t present = size > loadHeaderSize ? size - loadHeaderSize : 0;
  // A header naming 500 bytes with 300 present gives 300; bytes past the named length are left
  // unread.
  const uint32_t count = length < present ? length : static_cast<uint32_t>(present);
  if (count > capacity) {
    return formatMessage(
        tr("the data of the file %s (%u bytes) do not fit in its memory area (%u bytes)"),
        name.c_str(), count, capacity);
  }
  std::vector<uint8_t> bytes(count);
  const ssize_t got = in.readUpTo(bytes.data(), bytes.size());
  if (got < 0) return formatMessage(tr("cannot read the file %s"), name.c_str());
  // A file that shrank while it was read loads the bytes that were there.
  for (ssize_t i = 0; i < got; ++i) {
    // The cast wraps the offset at 64 KB, so the byte after 0xFFFF would land at 0.
    bank.setByte(static_cast<uint16_t>(offset + i), bytes[static_cast<size_t>(i)]);
  }
  if (checksum) {
    StateHash hash;
    for (const uint8_t b : header) hash.addByte(b);
    for (ssize_t i = 0; i < got; ++i) hash.addByte(bytes[static_cast<size_t>(i)]);
    *checksum = hash.value();
  }
  return std::nullopt;
}

}  // namespace host
