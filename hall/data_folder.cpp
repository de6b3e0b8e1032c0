// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/data_folder.h"

#include <cstdlib>

namespace hall {

std::filesystem::path defaultStoreFile() {
  std::filesystem::path folder;
  // Only an absolute folder counts, as the XDG rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    folder = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return folder / "caza-hall" / "hall.sqlite";
}

}  // namespace hall
