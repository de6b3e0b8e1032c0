// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum a recording keeps of each data file it was made with: FNV-1a 64 over the
// file's bytes as the game loaded them (Machine::loadedChecksum), the same function as the
// state hash. A recording's names are never opened: only the files loaded are compared.
#pragma once

#include <optional>
#include <string>

#include "host/machine/machine.h"
#include "host/script/script.h"

namespace host {

// The first data file the recording names whose checksum the one the machine loaded does
// not have; nothing when they all match, and the recording replays.
std::optional<std::string> firstDifferingDataFile(const RecordingHeader& recording,
                                                  const Machine& machine);

}  // namespace host
