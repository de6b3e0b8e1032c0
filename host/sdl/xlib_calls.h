// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib's calls, from the same copy of it that SDL loads: the program does not link Xlib
// itself, so that it starts where there is none (SDL loads it only on X).
#pragma once

namespace host {

// The address of Xlib's function `name`; null where Xlib cannot be loaded or lacks it.
// Xlib stays loaded for the program's life once asked for.
void* xlibFunction(const char* name);

template <typename F>
F xlibCall(const char* name) {
  return reinterpret_cast<F>(xlibFunction(name));
}

}  // namespace host
