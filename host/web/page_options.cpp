// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_options.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "host/machine/messages.h"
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

// A choice's name as the settings write it.
template <class Choice, size_t N>
std::string nameOf(const std::array<std::pair<std::string_view, Choice>, N>& names, Choice c) {
  // A value the table lacks gets the first entry's name, so the page is still sent a listed name;
  // the table must not be empty.
  for (const auto& [name, value] : names) {
    if (value == c) return std::string(name);
  }
  return std::string(names.front().first);
}

}  // namespace

std::string storageRefused() {
  return tr("the browser's storage is full or closed to the page");
}

PageOptions::PageOptions() {
  char* text = caza_page_load_settings();
  // A null buffer reads as empty text. The buffer is ours to free, and only after the parsing has
  // finished with it.
  readSettingsText(text ? text : "", settings_);  // what it cannot take it leaves out
  std::free(text);
  settings_.fullscreen = false;  // a page opens as a page
  applyVolume();
  applyView();
}

// Only closing stores the settings; both ways ask for a redraw, since the menu appears on or
// leaves the picture.
void PageOptions::toggle(uint64_t unit) {
  if (overlay_.menu.isOpen()) {
    overlay_.menu.close();
    keep(unit);
  } else {
    overlay_.menu.open();
  }
  redraw_ = true;
}

// A release follows its press, not the menu's present state. If Escape closes the menu, its
// release comes with the menu shut but is still taken, because its bit is set. A key pressed
// before the menu opened has no bit, so its release goes to the game, which saw the press.
bool PageOptions::takesKey(uint8_t usage, bool pressed, uint64_t unit) {
  if (!pressed) {
    const bool taken = taken_.test(usage);
    taken_.reset(usage);
    return taken;
  }
  if (!overlay_.menu.isOpen()) return false;
  // Set before the menu acts, and for keys the menu has no use for too, so their releases are also
  // held back from the game.
  taken_[usage] = true;
  for (const auto& [key, input] : inputs) {
    if (key != usage) continue;
    const OptionsMenu::Outcome outcome = overlay_.menu.press(input, settings_);
    // With nothing changed, focusPause stands in, which lands in the default branch and so does
    // nothing.
    switch (outcome.changed.value_or(Setting::focusPause)) {
      case Setting::fullscreen:
        caza_page_fullscreen(settings_.fullscreen ? 1 : 0);
        break;
      case Setting::volume:
      case Setting::mute:
        applyVolume();
        notice(volumeNotice(settings_.mute, settings_.volume), unit);
        break;
      case Setting::scaling:
      case Setting::look:
        applyView();
        break;
      default:
        break;  // the pause is read at each step
    }
    // The menu can also close itself on a key, without toggle, so the settings are stored here as
    // well.
    if (outcome.closed) keep(unit);
  }
  redraw_ = true;
  return true;
}

void PageOptions::notice(std::string text, uint64_t unit) {
  overlay_.notices.post(std::move(text), unit);
  redraw_ = true;
}

// Muting sends 0 but leaves the volume alone: at 70, mute sends 0 and unmuting sends 70 again.
void PageOptions::applyVolume() const {
  caza_page_sound_level(settings_.mute ? 0 : settings_.volume);
}

void PageOptions::applyView() const {
  // The temporary strings live until the call returns, so the page must be done with the pointers
  // by then.
  caza_page_show_as(nameOf(scalingNames, settings_.scaling).c_str(),
                    nameOf(lookNames, settings_.look).c_str());
}

// A refusal loses only the stored copy; the settings in memory stay in force.
void PageOptions::keep(uint64_t unit) {
  if (caza_page_store_settings(settingsText(settings_).c_str()) != 0) return;
  notice(formatMessage(tr("cannot write %s: %s"), "caza.settings", storageRefused().c_str()), unit);
}

}  // namespace host
