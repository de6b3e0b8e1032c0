// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_host.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/machine/messages.h"
#include "host/web/page_bridge.h"
#include "host/web/rgba_bytes.h"

namespace host {

std::string storageRefused() {
  return tr("the browser's storage is full or closed to the page");
}

PageHost::PageHost() {
  char* text = caza_page_load_settings();
  readSettingsText(text ? text : "", settings_);  // what it cannot take it leaves out
  std::free(text);
  settings_.fullscreen = false;  // a page opens as a page
  for (const OptionRow& row : optionRows()) {
    if (row.windowOnly) controller_.leaveOutOfOptions(row.setting);
  }
  controller_.start();
}

bool PageHost::isFullscreen() const {
  return caza_page_is_fullscreen() != 0;
}

void PageHost::setFullscreen(bool on) {
  caza_page_fullscreen(on ? 1 : 0);
}

void PageHost::setSoundLevel(int percent) {
  caza_page_sound_level(percent);
}

void PageHost::showAs(Scaling scaling, Look look) {
  caza_page_show_as(std::string(nameOf(scaling)).c_str(), std::string(nameOf(look)).c_str());
}

// The page offers the picture as a file to download; its name is the page's.
std::string PageHost::saveScreenshot(const Image& shot) {
  std::vector<uint8_t> rgba(shot.pixels.size() * 4);
  writeRgba(shot.pixels.data(), shot.pixels.size(), rgba.data());
  char* name = caza_page_screenshot(rgba.data(), shot.width, shot.height);
  const std::string file = name ? name : "";
  std::free(name);
  return formatMessage(tr("screenshot saved: %s"), file.c_str());
}

// The browser keeps the whole text, as the settings file's first writing is.
void PageHost::storeSettings(const Settings& now, const SettingSet& /*changed*/) {
  if (caza_page_store_settings(settingsText(now).c_str()) != 0) return;
  throw std::runtime_error(
      formatMessage(tr("cannot write %s: %s"), "caza.settings", storageRefused().c_str()));
}

}  // namespace host
