// SPDX-License-Identifier: GPL-3.0-or-later
// Windows's messages, as SDL passes them on, carry no time: SDL's own stamp serves.
#include "host/sdl/system_key_times.h"

namespace host {

void SystemKeyTimes::watch() {}

void SystemKeyTimes::seen(const SDL_SysWMEvent&, double) {}

double SystemKeyTimes::serverSeconds(uint32_t) {
  return 0;
}

}  // namespace host
