// SPDX-License-Identifier: GPL-3.0-or-later
// Checksums of the data files, for a recording's header.
#include "host/recording/data_checksum.h"

#include <fstream>
#include <iterator>
#include <string>

#include "host/state_hash.h"

namespace host {

std::optional<uint64_t> dataFileChecksum(const std::filesystem::path& file) {
  // Binary mode keeps line ends from being translated on some platforms, which would change the
  // checksum of the same file.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  StateHash hash;
  hash.addBytes(bytes);
  return hash.value();
}

std::optional<std::string> firstDifferingDataFile(const RecordingHeader& recording,
                                                  const std::filesystem::path& dataDir) {
  for (const auto& [name, hash] : recording.dataFiles) {
    // A file that cannot be read gives an empty optional, which equals no hash, so it is reported
    // as differing too.
    if (dataFileChecksum(dataDir / name) != hash) return name;
  }
  return std::nullopt;
}

}  // namespace host
