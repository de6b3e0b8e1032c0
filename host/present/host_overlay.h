// SPDX-License-Identifier: GPL-3.0-or-later
// What the host draws over the game's picture: the options while they are open, and the
// notice of the moment along the top.
#pragma once

#include "host/present/notices.h"
#include "host/present/options_menu.h"
#include "host/present/overlay.h"
#include "host/present/settings.h"

namespace host {

class HostOverlay final : public Overlay {
 public:
  // The settings the options show (they outlive the overlay).
  explicit HostOverlay(const Settings& settings) : settings_(settings) {}

  bool shows(uint64_t unit) const override { return menu.isOpen() || !notices.at(unit).empty(); }
  void drawOver(Image& picture, uint64_t unit) override;

  Notices notices;
  OptionsMenu menu;

 private:
  const Settings& settings_;
};

}  // namespace host
