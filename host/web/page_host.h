// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the host: the settings the browser keeps in its local storage (as the
// settings file's text), and the page's primitives the shared host controller calls (full
// screen, the sound's level, the scaling and the look, a screenshot, the settings stored).
// The page's key events reach the controller at once, inside the browser's event, so that
// full screen, which a browser grants only there, can be had.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/present/host_controller.h"
#include "host/present/host_platform.h"
#include "host/present/settings.h"

namespace host {

// Why the browser kept nothing, for the notice that says so.
std::string storageRefused();

class PageHost final : public HostPlatform {
 public:
  // Reads the settings the browser keeps, and tells the page how to show the picture.
  PageHost();

  const Settings& settings() const { return settings_; }
  HostController& controller() { return controller_; }
  const HostController& controller() const { return controller_; }
  // Whether the picture must be shown again since last asked.
  bool takeRedraw() { return std::exchange(redraw_, false); }

  bool isFullscreen() const override;
  void setFullscreen(bool on) override;
  void setSoundLevel(int percent) override;
  void showAs(Scaling scaling, Look look) override;
  std::string saveScreenshot(const Image& shot) override;
  void storeSettings(const Settings& now, const SettingSet& changed) override;
  void redraw() override { redraw_ = true; }

 private:
  Settings settings_;
  HostController controller_{settings_, *this};
  bool redraw_ = false;
};

}  // namespace host
