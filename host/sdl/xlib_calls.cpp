// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/xlib_calls.h"

#include <dlfcn.h>

namespace host {

// Opens libX11 once, on the first call; a failed open is not tried again.
void* xlibFunction(const char* name) {
  static void* const xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  return xlib ? dlsym(xlib, name) : nullptr;
}

}  // namespace host
