// SPDX-License-Identifier: GPL-3.0-or-later
// The options in the page, as in the window: F10, or the page's button, opens them over the
// picture while the game stands still; the page's key events go to them first, at once (so
// that full screen, which a browser grants only inside a key's event, can be had), and none
// of their keys reaches the game. The settings last in the browser's local storage as the
// settings file's text.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "host/present/host_overlay.h"
#include "host/present/settings.h"

namespace host {

class PageOptions {
 public:
  // Reads the settings the browser keeps.
  PageOptions();

  const Settings& settings() const { return settings_; }
  Overlay& overlay() { return overlay_; }
  bool isOpen() const { return overlay_.menu.isOpen(); }
  // Opens or closes them; closing keeps the settings.
  void toggle();
  // Whether the key event (by its USB usage) is theirs: a press while open, or the release
  // of one.
  bool takesKey(uint8_t usage, bool pressed);
  // Whether the picture must be shown again since last asked.
  bool takeRedraw() { return std::exchange(redraw_, false); }
  // The samples at the volume chosen.
  void applyVolume(std::vector<int16_t>& samples) const;

 private:
  Settings settings_;
  HostOverlay overlay_{settings_};
  std::bitset<256> taken_;  // keys pressed in the options, until let go of
  bool redraw_ = false;
};

}  // namespace host
