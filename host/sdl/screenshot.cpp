// SPDX-License-Identifier: GPL-3.0-or-later
// Where screenshots go and what they are called.
#include "host/sdl/screenshot.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "host/files/png_file.h"

namespace host {
namespace {

bool isFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

// The first line `xdg-user-dir PICTURES` prints; empty if it is missing or fails.
std::string xdgPicturesFolder() {
  const std::unique_ptr<FILE, int (*)(FILE*)> out(::popen("xdg-user-dir PICTURES 2>/dev/null", "r"),
                                                  ::pclose);
  if (!out) return {};
  std::array<char, 4096> line{};
  if (!std::fgets(line.data(), static_cast<int>(line.size()), out.get())) return {};
  std::string folder = line.data();
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
  return folder;
}

}  // namespace

std::filesystem::path picturesFolder() {
  if (const std::filesystem::path xdg = xdgPicturesFolder(); isFolder(xdg)) return xdg;
  if (const char* home = std::getenv("HOME"); home && isFolder(home)) return home;
  return ".";
}

std::string screenshotName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 64> name{};
  std::strftime(name.data(), name.size(), "caza-%Y-%m-%d-%H-%M-%S", &local);
  return name.data();
}

std::filesystem::path saveScreenshot(const Image& image, const std::filesystem::path& folder,
                                     std::time_t when) {
  const std::string base = screenshotName(when);
  std::filesystem::path file = folder / (base + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)); ++n) {
    file = folder / (base + "-" + std::to_string(n) + ".png");
  }
  writePng(file, image);
  return file;
}

}  // namespace host
