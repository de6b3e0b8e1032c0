// SPDX-License-Identifier: GPL-3.0-or-later
// F12's screenshots: the screen at its native size, as a PNG in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "host/machine/render.h"

namespace host {

// `xdg-user-dir PICTURES` when it names a folder, else the home folder, else the current one.
std::filesystem::path picturesFolder();
// "caza-2026-12-23-14-05-09": the local date and time, for a file name.
std::string screenshotName(std::time_t when);
// Writes `image` into `folder` under the name for `when` (with -2, -3... if it is taken:
// no screenshot is written over); returns the file. Throws std::runtime_error.
std::filesystem::path saveScreenshot(const Image& image, const std::filesystem::path& folder,
                                     std::time_t when);

}  // namespace host
