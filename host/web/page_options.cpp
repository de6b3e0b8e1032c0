// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_options.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace host {
namespace {

constexpr const char* storageKey = "caza.settings";

EM_JS(char*, pageLoadSettings, (const char* key), {
  let text = "";
  try {
    text = localStorage.getItem(UTF8ToString(key)) || "";
  } catch (e) {
  }
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(void, pageStoreSettings, (const char* key, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
  } catch (e) {
  }
});
EM_JS(void, pageFullscreen, (int on), {
  const inFull = document.fullscreenElement ? 1 : 0;
  if (on && !inFull) document.getElementById("screen").requestFullscreen().catch(function(e){});
  if (!on && inFull) document.exitFullscreen().catch(function(e){});
});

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
  char* text = pageLoadSettings(storageKey);
  readSettingsText(text ? text : "", settings_);  // what it cannot take it leaves out
  std::free(text);
  settings_.fullscreen = false;  // a page opens as a page
}

void PageOptions::toggle() {
  if (overlay_.menu.isOpen()) {
    overlay_.menu.close();
    pageStoreSettings(storageKey, settingsText(settings_).c_str());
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
    if (outcome.changed == Setting::fullscreen) pageFullscreen(settings_.fullscreen ? 1 : 0);
    if (outcome.closed) pageStoreSettings(storageKey, settingsText(settings_).c_str());
  }
  redraw_ = true;
  return true;
}

void PageOptions::applyVolume(std::vector<int16_t>& samples) const {
  const int gain = settings_.mute ? 0 : settings_.volume;
  if (gain == 100) return;
  for (int16_t& s : samples) s = static_cast<int16_t>(s * gain / 100);
}

}  // namespace host
