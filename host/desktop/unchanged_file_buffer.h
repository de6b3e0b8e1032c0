// SPDX-License-Identifier: GPL-3.0-or-later
// A file read a second time that must read what its first reading checked. It is read
// through its open descriptor in large pieces and looked at after each piece, through the
// descriptor (a file cut, grown or written) and through its name (another file renamed over
// it), so that nothing read from a changed file is handed on; between pieces it is looked at
// again when a while has passed, so that a run playing from a piece already read still ends
// soon after its file changes. Looking at the name for every line instead cost a system call
// for each of a recording's actions, thousands in one championship.
#pragma once

#include <chrono>
#include <filesystem>
#include <streambuf>
#include <vector>

#include "host/machine/regular_file.h"
#include "host/platform/native_files.h"

namespace desktop {

class UnchangedFileBuffer : public std::streambuf {
 public:
  // `version` is the file's before its first reading.
  UnchangedFileBuffer(const std::filesystem::path& file,
                      const host::platform::FileVersion& version);

  // Whether the file could be opened to be read as a regular file.
  bool opened() const { return in_.fault() == host::FileFault::none; }
  // Whether the file open and the file its name names are both still the version checked.
  bool unchanged() const;
  // Whether the file has been found changed (or could not be read), looked at again if it
  // has not been for a while. Once it has, nothing more is read.
  bool foundChanged();

 protected:
  int_type underflow() override;

 private:
  // Looks at the file, and keeps what it found.
  void lookAt(std::chrono::steady_clock::time_point now);

  std::filesystem::path file_;
  host::platform::FileVersion version_;
  host::RegularFile in_;
  std::vector<char> piece_;
  std::chrono::steady_clock::time_point lastLook_;
  bool changed_ = false;
};

}  // namespace desktop
