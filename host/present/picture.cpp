// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/picture.h"

namespace host {

// The notices go on last, over the rendered screen; both steps share one `unit`.
void composePicture(const Display& display, uint64_t unit, Overlay& overlay, Image& out) {
  renderScreen(display, blinkVisible(unit), out);
  overlay.drawOver(out, unit);
}

}  // namespace host
