// SPDX-License-Identifier: GPL-3.0-or-later
// The script (or recording) file a desktop run plays: read once through to find any fault
// before anything runs, then read again as the run goes, a recording of hours never held in
// memory. The second reading must read what the first checked, so the file must stay as it
// was.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/headless/script.h"
#include "host/headless/script_player.h"
#include "host/machine.h"

namespace desktop {

// What tells a file's version apart: where it is, its size and when it was last written.
struct FileVersion {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{};

  static FileVersion of(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  }
  bool operator==(const FileVersion& o) const {
    return known && o.known && device == o.device && inode == o.inode && size == o.size &&
           written.tv_sec == o.written.tv_sec && written.tv_nsec == o.written.tv_nsec;
  }
};

// The script file was changed, cut or replaced while it was played: the run ends.
struct ScriptChanged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The script (or recording) to run.
struct ScriptSource {
  std::filesystem::path file;
  FileVersion version;  // before the first reading
  std::optional<host::RecordingHeader> recording;
  std::shared_ptr<host::ScriptReader> reader;  // the second reading, for the run

  // The second reading's actions; throws ScriptChanged if the file is not as it was.
  host::ScriptPlayer::ActionFeed feed() const;
};

// Reads and checks the script; on a fault, the status to end with.
std::optional<int> loadScript(const std::filesystem::path& file, const host::Machine& machine,
                              ScriptSource& source);

}  // namespace desktop
