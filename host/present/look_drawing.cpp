// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/look_drawing.h"

#include "host/present/crt_look.h"

namespace host {

std::unique_ptr<ShownLook> lookDrawing(Look look) {
  switch (look) {
    case Look::Crt:
      return std::make_unique<CrtLook>();
    case Look::Plain:
      break;
  }
  return nullptr;
}

}  // namespace host
