// SPDX-License-Identifier: GPL-3.0-or-later
// The script (or recording) file a desktop run plays: read once through to find any fault
// before anything runs, then read again as the run goes, a recording of hours never held in
// memory. The second reading must read what the first checked, so the file must stay as it
// was: it is looked at as each piece of it is read, every so often between, and once more
// as the run ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/desktop/unchanged_file_buffer.h"
#include "host/machine/machine.h"
#include "host/platform/native_files.h"
#include "host/script/script.h"
#include "host/script/script_player.h"

namespace desktop {

// What tells a file's version apart: where it is, its size and when it was last written.
using FileVersion = host::platform::FileVersion;

// The script file was changed, cut or replaced while it was played: the run ends.
struct ScriptChanged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The script (or recording) to run.
struct ScriptSource {
  std::filesystem::path file;
  FileVersion version;  // before the first reading
  std::optional<host::RecordingHeader> recording;
  std::shared_ptr<UnchangedFileBuffer> text;   // the file as the second reading reads it
  std::shared_ptr<host::ScriptReader> reader;  // the second reading, for the run

  // The second reading's actions; throws ScriptChanged once the file is found not as it was
  // (as a piece of it is read, or when it has not been looked at for a while).
  host::ScriptPlayer::ActionFeed feed() const;
  // Whether the file is still as it was, as the run ends: a change made after its last piece
  // was read fails the run too.
  bool unchanged() const { return text->unchanged(); }
  ScriptChanged changedError() const;
};

// Reads and checks the script; on a fault, the status to end with.
std::optional<int> loadScript(const std::filesystem::path& file, const host::Machine& machine,
                              ScriptSource& source);

}  // namespace desktop
