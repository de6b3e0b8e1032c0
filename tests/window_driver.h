// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' X server and window, through the window driver (tests/window/drive.sh):
// a virtual X server of the session's own, a window manager if asked, programs on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Whether a command is on the PATH.
bool installed(const std::string& tool);

// The sanitizer build closes a window with the system libraries' own allocations still
// held: the environment (VAR=value) that leaves those out of the leak check, not the
// program's.
std::string leakCheckEnvironment();

// A screenshot read back: its pixels as 0xRRGGBB, row by row (none, with a failure added,
// when the file cannot be read as a PNG).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
Picture readPicture(const std::filesystem::path& file);

class WindowSession {
 public:
  // `options` for the X server: "--screen WxH", "--wm" (openbox). Check name() for the start.
  explicit WindowSession(const std::string& options = "");
  ~WindowSession();  // ends the program, the window manager and the server
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  const std::string& name() const { return name_; }  // ":N", empty if the server never started
  // The session's folder: its files, as drive.sh names them (program.pid...).
  const std::filesystem::path& folder() const { return folder_; }
  // Ends the X server alone, under whatever runs on it, as a killed server or a session's
  // end does.
  void endServer() const;
  // `drive.sh COMMAND SESSION ARGS...` (ARGS as the shell reads them): its standard output,
  // or nothing when it fails.
  std::optional<std::string> drive(const std::string& command, const std::string& args = "") const;

 private:
  std::filesystem::path folder_;
  std::string name_;
};

}  // namespace testing_support
