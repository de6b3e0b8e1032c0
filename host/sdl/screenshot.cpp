// SPDX-License-Identifier: GPL-3.0-or-later
// Where screenshots go and what they are called.
#include "host/sdl/screenshot.h"

#include <array>
#include <system_error>

#include "host/files/png_file.h"
#include "host/platform/user_folders.h"

namespace host {
namespace {

// An empty path or a failed query counts as no folder; the error code keeps is_directory from
// throwing, so the search just moves on to the next candidate.
bool isFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path picturesFolder() {
  for (const auto& folder : platform::picturesFolders()) {
    if (isFolder(folder)) return folder;
  }
  return ".";
}

std::string screenshotName(std::time_t when) {
  const std::tm local = platform::localTime(when);
  // The name takes 24 characters and its terminator, well within the 64.
  std::array<char, 64> name{};
  std::strftime(name.data(), name.size(), "caza-%Y-%m-%d-%H-%M-%S", &local);
  return name.data();
}

std::filesystem::path saveScreenshot(const Image& image, const std::filesystem::path& folder,
                                     std::time_t when) {
  const std::string base = screenshotName(when);
  std::filesystem::path file = folder / (base + ".png");
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link also counts as a taken name. A
  // second shot within the same second gets "-2"; a query that fails ends the loop with the
  // current name.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)); ++n) {
    file = folder / (base + "-" + std::to_string(n) + ".png");
  }
  writePng(file, image);
  return file;
}

}  // namespace host
