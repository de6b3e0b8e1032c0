// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_host.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/machine/messages.h"
#include "host/web/page_bridge.h"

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
  std::string rgba(shot.pixels.size() * 4, '\0');
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    const uint32_t p = shot.pixels[i];
    rgba[i * 4] = static_cast<char>(p >> 16);
    rgba[i * 4 + 1] = static_cast<char>(p >> 8);
    rgba[i * 4 + 2] = static_cast<char>(p);
    rgba[i * 4 + 3] = static_cast<char>(0xFF);
  }
  char* name =
      caza_page_screenshot(reinterpret_cast<const uint8_t*>(rgba.data()), shot.width, shot.height);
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
