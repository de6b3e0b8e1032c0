// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace host {
namespace {

// ALSA's error handler: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaMessages() {
  // SDL loads the library itself when it opens its audio; loading it first, the same
  // copy is the one SDL gets, and its handler stays set. The handle is kept for good.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(ignoreAlsaMessage);
}

}  // namespace host
