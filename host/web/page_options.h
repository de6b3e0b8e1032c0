// SPDX-License-Identifier: GPL-3.0-or-later
// The options in the page, as in the window: F10, or the page's button, opens them over the
// picture while the game stands still; the page's key events go to them first, at once (so
// that full screen, which a browser grants only inside a key's event, can be had), and none
// of their keys reaches the game. The settings last in the browser's local storage as the
// settings file's text. The scaling and the look chosen are the page's to apply, from the
// start and at once when chosen; what the options change (the volume, a settings store the
// browser refused) is said on the picture, as the window says it.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/present/host_overlay.h"
#include "host/present/settings.h"

namespace host {

// Why the browser kept nothing, for the notice that says so.
std::string storageRefused();

class PageOptions {
 public:
  // Reads the settings the browser keeps, and tells the page how to show the picture.
  PageOptions();

  const Settings& settings() const { return settings_; }
  Overlay& overlay() { return overlay_; }
  bool isOpen() const { return overlay_.menu.isOpen(); }
  // Opens or closes them at `unit`; closing keeps the settings.
  void toggle(uint64_t unit);
  // Whether the key event (by its USB usage) at `unit` is theirs: a press while open, or the
  // release of one.
  bool takesKey(uint8_t usage, bool pressed, uint64_t unit);
  // `text` over the picture from `unit` on, for two seconds of the game's clock.
  void notice(std::string text, uint64_t unit);
  // Whether the picture must be shown again since last asked.
  bool takeRedraw() { return std::exchange(redraw_, false); }

 private:
  // The volume chosen (or the mute) to the page's sound.
  void applyVolume() const;
  // The scaling and the look chosen to the page.
  void applyView() const;
  // The settings into the browser's keeping; a refusal said at `unit`.
  void keep(uint64_t unit);
  Settings settings_;
  HostOverlay overlay_{settings_};
  std::bitset<256> taken_;  // keys pressed in the options, until let go of
  bool redraw_ = false;
};

}  // namespace host
