// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_pads.h"

#include <cstdlib>

#include "host/web/page_bridge.h"

namespace host {
namespace {

// A stick counts as back in the middle under a quarter of its travel, as the mapping lets go.
constexpr int32_t stickAtRest = 8192;

}  // namespace

PagePads::PagePads() {
  if (caza_page_pads_read(heldOver_.data(), static_cast<int>(heldOver_.size())) == 0) {
    heldOver_ = {};
  }
}

void PagePads::poll(Keyboard& keyboard) {
  Reading now{};
  if (caza_page_pads_read(now.data(), static_cast<int>(now.size())) == 0) {
    // The last pad went away: whatever it held is let go.
    if (present_) mapping_.releaseAll(keyboard);
    present_ = false;
    last_ = heldOver_ = {};
    return;
  }
  present_ = true;
  for (int i = 0; i < static_cast<int>(now.size()); ++i) {
    const bool letGo = i < buttonCount ? now[i] == 0 : std::abs(now[i]) < stickAtRest;
    if (letGo) heldOver_[i] = 0;
    if (heldOver_[i] != 0) now[i] = 0;
  }
  for (int b = 0; b < buttonCount; ++b) {
    if (now[b] != last_[b]) mapping_.button(static_cast<PadButton>(b), now[b] != 0, keyboard);
  }
  if (now[buttonCount] != last_[buttonCount]) mapping_.axis(PadAxis::x, now[buttonCount], keyboard);
  if (now[buttonCount + 1] != last_[buttonCount + 1])
    mapping_.axis(PadAxis::y, now[buttonCount + 1], keyboard);
  last_ = now;
}

}  // namespace host
