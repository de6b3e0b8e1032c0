// SPDX-License-Identifier: GPL-3.0-or-later
// The game's data files, from the fuzz build's own folder, loaded into a machine: a target
// that cannot load them stops, since nothing it finds then would mean anything.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "frame/screens.h"
#include "host/machine/machine.h"

namespace fuzzing {

inline void loadGameData(host::Machine& machine) {
  machine.setDataDirectory(CAZA_FUZZ_DATA_DIR);
  if (auto error = game::loadDataFiles(machine)) {
    std::fprintf(stderr, "%s\n", error->c_str());
    std::abort();
  }
}

}  // namespace fuzzing
