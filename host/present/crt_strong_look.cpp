// SPDX-License-Identifier: GPL-3.0-or-later
// The look "crt-strong": the CRT look as a television shows it (crt_look.cpp draws both).
#include <memory>

#include "host/present/crt_look.h"

namespace host {

std::unique_ptr<ShownLook> crt_strongDrawing() {
  return std::make_unique<CrtLook>(strongCrt);
}

}  // namespace host
