// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/open_files.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace hall {
namespace {

// The files this process has open now (none counted where /proc cannot tell).
size_t filesOpen() {
  std::error_code ec;
  std::filesystem::directory_iterator fds("/proc/self/fd", ec);
  if (ec) return 0;
  size_t count = 0;
  for (auto at = fds; !ec && at != std::filesystem::directory_iterator(); at.increment(ec)) ++count;
  return count;
}

}  // namespace

size_t connectionsWithinFileLimit(size_t asked, size_t spare) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return asked;
  const size_t used = filesOpen() + spare;
  const size_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
  return std::max<size_t>(1, std::min(asked, left));
}

}  // namespace hall
