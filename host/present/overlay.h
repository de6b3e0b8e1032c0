// SPDX-License-Identifier: GPL-3.0-or-later
// The slot for short notices (the volume, a screenshot saved...) drawn over the picture a
// backend shows, never into the game's frame buffer: a backend renders the game's screen
// into its picture, hands that to the overlay, then shows it. Screenshots and the snapshots
// never see it. The window draws the options and the notices (HostOverlay, host_overlay.h).
#pragma once

#include <cstdint>

#include "host/machine/render.h"

namespace host {

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Whether a notice is up at `unit`: while one comes or goes, the picture is shown again.
  virtual bool shows(uint64_t unit) const = 0;
  // Draws what is up at `unit` over `picture`, the game's picture as it is about to be shown.
  virtual void drawOver(Image& picture, uint64_t unit) = 0;
};

class NoOverlay final : public Overlay {
 public:
  bool shows(uint64_t) const override { return false; }
  void drawOver(Image&, uint64_t) override {}
};

}  // namespace host
