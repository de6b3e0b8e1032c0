// SPDX-License-Identifier: GPL-3.0-or-later
// What the host controller asks of the backend that shows the game: each a primitive of its
// own platform (SDL's window and sound device, the page's canvas, storage and audio), none a
// decision. The controller decides when and why; the backend only does it.
#pragma once

#include <string>

#include "host/machine/render.h"
#include "host/present/look.h"
#include "host/present/settings.h"

namespace host {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;

  // Whether the picture fills the screen now (a browser may have left full screen alone).
  virtual bool isFullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  // The samples' level, 0 to 100; 0 while the sound is muted.
  virtual void setSoundLevel(int percent) = 0;
  virtual void showAs(Scaling scaling, Look look) = 0;
  // Keeps `shot`, the game's screen; returns the notice that says where. Throws
  // std::runtime_error with the reason when it cannot.
  virtual std::string saveScreenshot(const Image& shot) = 0;
  // Keeps the settings: those of `changed`, taken from `now`. Throws std::runtime_error with
  // the reason when they cannot be kept.
  virtual void storeSettings(const Settings& now, const SettingSet& changed) = 0;
  // Where the window is now, into `settings` and `changed`, as the options close; a page has
  // no place of its own.
  virtual void notePlace(Settings& /*settings*/, SettingSet& /*changed*/) {}
  // A line said to the player, for the platform's own log too (the window's standard error).
  virtual void log(const std::string& /*line*/) {}
  // The picture must be shown again: what is drawn over it changed.
  virtual void redraw() = 0;
};

}  // namespace host
