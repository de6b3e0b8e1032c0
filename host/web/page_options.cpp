// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_options.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "host/web/page_bridge.h"

namespace host {
namespace {

// The keys that move in the options, by USB usage.
constexpr std::array<std::pair<uint8_t, MenuInput>, 8> inputs{{
    {0x52, MenuInput::up},
    {0x51, MenuInput::down},
    {0x50, MenuInput::left},
    {0x4F, MenuInput::right},
    {0x28, MenuInput::choose},
    {0x58, MenuInput::choose},
    {0x2C, MenuInput::choose},
    {0x29, MenuInput::back},
}};

}  // namespace

PageOptions::PageOptions() {
  char* text = caza_page_load_settings();
  readSettingsText(text ? text : "", settings_);  // what it cannot take it leaves out
  std::free(text);
  settings_.fullscreen = false;  // a page opens as a page
  applyVolume();
}

void PageOptions::toggle() {
  if (overlay_.menu.isOpen()) {
    overlay_.menu.close();
    caza_page_store_settings(settingsText(settings_).c_str());
  } else {
    overlay_.menu.open();
  }
  redraw_ = true;
}

bool PageOptions::takesKey(uint8_t usage, bool pressed) {
  if (!pressed) {
    const bool taken = taken_.test(usage);
    taken_.reset(usage);
    return taken;
  }
  if (!overlay_.menu.isOpen()) return false;
  taken_[usage] = true;
  for (const auto& [key, input] : inputs) {
    if (key != usage) continue;
    const OptionsMenu::Outcome outcome = overlay_.menu.press(input, settings_);
    if (outcome.changed == Setting::fullscreen) caza_page_fullscreen(settings_.fullscreen ? 1 : 0);
    if (outcome.changed == Setting::volume || outcome.changed == Setting::mute) applyVolume();
    if (outcome.closed) caza_page_store_settings(settingsText(settings_).c_str());
  }
  redraw_ = true;
  return true;
}

void PageOptions::applyVolume() const {
  caza_page_sound_level(settings_.mute ? 0 : settings_.volume);
}

}  // namespace host
