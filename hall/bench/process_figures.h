// SPDX-License-Identifier: GPL-3.0-or-later
// What a process of this machine has used, from /proc: its peak of resident memory and the
// processor time of all its threads.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench {

// VmHWM, in KiB; 0 where it cannot be read.
int64_t peakMemoryKiB(pid_t pid);
// User and system time together, in seconds.
double processorSeconds(pid_t pid);

}  // namespace bench
