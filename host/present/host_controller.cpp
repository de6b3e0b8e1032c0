// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/host_controller.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "host/machine/messages.h"
#include "host/present/notices.h"
#include "host/present/shown_picture.h"

namespace host {
namespace {

// The volume keys move the volume by this much of 100.
constexpr int volumeStep = 10;

// The keys that move in the options, by USB usage.
constexpr std::pair<uint8_t, MenuInput> menuKeys[] = {
    {0x52, MenuInput::up},     {0x51, MenuInput::down},   {0x50, MenuInput::left},
    {0x4F, MenuInput::right},  {0x28, MenuInput::choose}, {0x58, MenuInput::choose},
    {0x2C, MenuInput::choose}, {0x29, MenuInput::back},
};

// The pad's buttons that move in the options (Guide opens and closes them).
constexpr std::pair<PadButton, MenuInput> menuButtons[] = {
    {PadButton::up, MenuInput::up},        {PadButton::down, MenuInput::down},
    {PadButton::left, MenuInput::left},    {PadButton::right, MenuInput::right},
    {PadButton::south, MenuInput::choose}, {PadButton::start, MenuInput::choose},
    {PadButton::east, MenuInput::back},    {PadButton::back, MenuInput::back},
};

// The samples' level the settings give: none while muted.
int soundLevel(const Settings& settings) {
  return settings.mute ? 0 : settings.volume;
}

}  // namespace

HostController::HostController(Settings& settings, HostPlatform& platform)
    : settings_(settings), platform_(platform), overlay_(settings) {}

HostController::~HostController() {
  setNoticeListener(nullptr);
}

void HostController::start() {
  platform_.setSoundLevel(soundLevel(settings_));
  platform_.showAs(settings_.scaling, settings_.look);
  setNoticeListener([this](const std::string& text) {
    overlay_.notices.post(text, unit());
    platform_.redraw();
  });
}

void HostController::steer(PadMapping& pad) {
  pad_ = &pad;
  pad.setHost([this](PadButton button) { padPressed(button); });
  pad.setInMenu(optionsOpen());
}

bool HostController::key(uint8_t usage, bool pressed, bool repeat, bool altHeld) {
  // With Alt (Alt+Enter) the release comes without Alt held, and is known as the host's by
  // its press; the Alt before it does reach the game, as any key press (the game's keyboard
  // had it).
  if (const HostKey* host = hostKeyFor(usage, pressed && altHeld)) {
    if (host->withAlt) swallowedRelease_.set(usage);
    if (pressed && (host->repeats || !repeat)) act(host->action);
    return true;
  }
  if (!pressed) {
    const bool swallowed = swallowedRelease_.test(usage);
    swallowedRelease_.reset(usage);
    return swallowed;
  }
  if (!optionsOpen() && replay_) {
    if (const auto control = replayControlFor(usage)) {
      if (pressed && !repeat) controlReplay(*control);
      return true;
    }
  }
  if (!optionsOpen()) return false;
  // A release of a key pressed before they opened still reaches the game.
  swallowedRelease_.set(usage);
  for (const auto& [key, input] : menuKeys) {
    if (key == usage) menuInput(input);
  }
  return true;
}

void HostController::watchReplay(int speed) {
  replay_.emplace(speed);
  notice(tr("Space pauses, 1 2 4 speed, Esc ends"));
}

void HostController::controlReplay(ReplayControl control) {
  if (!replay_) return;
  if (const std::string line = replay_->apply(control); !line.empty()) notice(line);
  platform_.redraw();
}

void HostController::act(HostAction action) {
  switch (action) {
    case HostAction::fullscreen:
      settings_.fullscreen = !platform_.isFullscreen();
      changed_.set(static_cast<size_t>(Setting::fullscreen));
      platform_.setFullscreen(settings_.fullscreen);
      keepChanges();
      break;
    case HostAction::screenshot:
      screenshot();
      break;
    case HostAction::mute:
      settings_.mute = !settings_.mute;
      changeVolume(0);
      break;
    case HostAction::volumeUp:
      settings_.mute = false;
      changeVolume(volumeStep);
      break;
    case HostAction::volumeDown:
      settings_.mute = false;
      changeVolume(-volumeStep);
      break;
    case HostAction::options:
      toggleOptions();
      break;
  }
}

// The options open over the picture and the game stands still until they close; closing
// keeps the settings, and where the player moved the window.
void HostController::toggleOptions() {
  if (optionsOpen()) {
    overlay_.menu.close();
    platform_.notePlace(settings_, changed_);
    keepChanges();
  } else {
    overlay_.menu.open();
  }
  if (pad_) pad_->setInMenu(optionsOpen());
  platform_.redraw();
}

void HostController::notice(const std::string& text) {
  platform_.log("caza: " + text);
  overlay_.notices.post(text, unit());
  platform_.redraw();
}

void HostController::padPressed(PadButton button) {
  if (button == PadButton::guide) {
    toggleOptions();
    return;
  }
  for (const auto& [pad, input] : menuButtons) {
    if (pad == button) menuInput(input);
  }
}

void HostController::menuInput(MenuInput input) {
  const OptionsMenu::Outcome outcome = overlay_.menu.press(input, settings_);
  platform_.redraw();
  if (outcome.changed) changed(*outcome.changed);
  if (outcome.closed) {
    platform_.notePlace(settings_, changed_);
    keepChanges();
    if (pad_) pad_->setInMenu(false);
  }
}

// What a setting changed in the options does at once, as its table says.
void HostController::changed(Setting setting) {
  changed_.set(static_cast<size_t>(setting));
  switch (effectOf(setting)) {
    case SettingEffect::sound:
      platform_.setSoundLevel(soundLevel(settings_));
      notice(volumeNotice(settings_.mute, settings_.volume));
      break;
    case SettingEffect::fullscreen:
      platform_.setFullscreen(settings_.fullscreen);
      break;
    case SettingEffect::view:
      platform_.showAs(settings_.scaling, settings_.look);
      break;
    case SettingEffect::atStart:
    case SettingEffect::eachStep:
      break;
  }
}

void HostController::changeVolume(int by) {
  settings_.volume = std::clamp(settings_.volume + by, 0, 100);
  // The mute key leaves the volume as it was, a --volume for the run too.
  if (by != 0) changed_.set(static_cast<size_t>(Setting::volume));
  changed_.set(static_cast<size_t>(Setting::mute));
  platform_.setSoundLevel(soundLevel(settings_));
  keepChanges();
  notice(volumeNotice(settings_.mute, settings_.volume));
}

void HostController::screenshot() {
  if (!machine_) return;
  Image shot;
  renderScreen(machine_->display, blinkVisible(machine_->unit()), shot);
  if (settings_.screenshot == ScreenshotSize::Shown) {
    shot = shownPicture(shot, settings_.scaling, settings_.look);
  }
  try {
    overlay_.notices.post(platform_.saveScreenshot(shot), unit());
  } catch (const std::runtime_error& e) {
    notice(std::string(tr("no screenshot")) + ": " + e.what());
  }
  platform_.redraw();
}

// The settings the player changed into the settings kept, as they change (the window's
// place is left for the options to note: just after F11 it is still on its way). A failure
// is said on the picture as in the log, once for each reason; what could not be kept is
// tried again with the next change.
void HostController::keepChanges() {
  if (changed_.none()) return;
  try {
    platform_.storeSettings(settings_, changed_);
    changed_.reset();
    keepFailure_.clear();
  } catch (const std::runtime_error& e) {
    if (keepFailure_ == e.what()) return;
    keepFailure_ = e.what();
    notice(e.what());
  }
}

}  // namespace host
