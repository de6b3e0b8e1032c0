// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's data files against the ones loaded.
#include "host/run/data_checksum.h"

namespace host {

std::optional<std::string> firstDifferingDataFile(const RecordingHeader& recording,
                                                  const Machine& machine) {
  for (const auto& [name, hash] : recording.dataFiles) {
    if (machine.loadedChecksum(name) != hash) return name;
  }
  return std::nullopt;
}

}  // namespace host
