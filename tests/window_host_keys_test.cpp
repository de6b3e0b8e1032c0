// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The host's keys in the window, through SDL's own event queue on its dummy drivers: each
// does what it is for and neither its press nor its release reaches the game; every other
// key does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/machine.h"
#include "host/machine/memory_map.h"
#include "host/present/host_keys.h"
#include "host/present/settings.h"
#include "host/sdl/sdl_backend.h"
#include "tests/environment_setting.h"
#include "tests/run_caza.h"

namespace {

namespace support = testing_support;
using host::HostAction;

constexpr uint8_t usageRight = 0x4F, usageEscape = 0x29;
constexpr int startVolume = 50;

// Whether the host's table has `usage`, pressed with Alt held or not: a key it marks for Alt
// is the host's only with Alt.
bool inHostTable(uint8_t usage, bool alt) {
  const auto keys = host::hostKeys();
  return std::any_of(keys.begin(), keys.end(), [&](const host::HostKey& key) {
    return key.usage == usage && (alt || !key.withAlt);
  });
}

// A window, its sound muted and at half volume, over a machine whose key map turns every
// key into a scan code: whatever the window lets through, the game sees.
class Window {
 public:
  Window() {
    for (int usage = 1; usage < 256; ++usage) {
      machine_.bank.setByte(static_cast<uint16_t>(host::handlerOffset + usage),
                            scanCodeOf(static_cast<uint8_t>(usage)));
    }
    machine_.keyboard.setListener([this](const host::Keyboard::Event& e) {
      if (e.scanCode != 0) gameSaw.emplace_back(e.scanCode, e.pressed);
    });
    host::SdlOptions options;
    options.mute = true;
    options.volume = startVolume;
    options.speed = 8;
    options.allowInvisibleDisplay = true;
    options.keepSettings = [this](const host::Settings& now, const host::SettingSet& changed) {
      ++keepings;
      if (!keepFailure.empty()) throw std::runtime_error(keepFailure);
      kept = now;
      keptChanged |= changed;
    };
    backend_.emplace(std::move(options));
    std::string error;
    if (!backend_->open(machine_, error)) ADD_FAILURE() << error;
    machine_.setBackend(&*backend_);
  }
  ~Window() { machine_.setBackend(nullptr); }

  // A key event in SDL's queue; Alt, when held, is held for a press.
  void push(uint8_t usage, bool down, bool alt = false, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
    e.key.keysym.mod = down && alt ? KMOD_LALT : KMOD_NONE;
    if (SDL_PushEvent(&e) != 1) ADD_FAILURE() << SDL_GetError();
  }
  void tap(uint8_t usage, bool alt = false) {
    push(usage, true, alt);
    push(usage, false);
  }
  // The clock runs on a few units, and on until the game has seen `events` key events: the
  // window fetches what is queued, and the game takes the keys it was given, each press
  // held until a tick's pass has read it.
  void deliver(size_t events = 0) {
    const size_t most = 64 + events * host::unitsPerTick;
    for (size_t i = 0; i < 32 || (gameSaw.size() < events && i < most); ++i) machine_.idleStep();
  }
  // The scan code the game is given for `usage`.
  static uint8_t scanCodeOf(uint8_t usage) { return 1 + usage % 127; }

  std::vector<std::pair<uint8_t, bool>> gameSaw;  // the key events that reached the game
  std::optional<host::Settings> kept;             // the settings as they were last kept
  host::SettingSet keptChanged;
  int keepings = 0;         // the times the window asked to keep them
  std::string keepFailure;  // what keeping them throws; nothing for no failure

 private:
  host::Machine machine_;
  std::optional<host::SdlBackend> backend_;
};

class WindowHostKeys : public ::testing::Test {
 protected:
  // Screenshots go to a folder of the test's own.
  const std::filesystem::path pictures_ = support::scratchDir("pictures");
  support::EnvironmentSetting video_{"SDL_VIDEODRIVER", "dummy"},
      audio_{"SDL_AUDIODRIVER", "dummy"}, home_{"HOME", pictures_.string()},
      config_{"XDG_CONFIG_HOME", pictures_.string()},
      picturesDir_{"XDG_PICTURES_DIR", pictures_.string()};
};

// Each host key pressed (with Alt where it takes it) and held until its auto-repeat comes:
// it acts once, and again on the repeat where it repeats, and the game never sees it. What it
// changed is kept as it changes, as the options keep theirs as they close: a program that
// ends next loses none of it.
TEST_F(WindowHostKeys, EachDoesWhatItIsForAndNeverReachesTheGame) {
  for (const host::HostKey& key : host::hostKeys()) {
    SCOPED_TRACE((key.withAlt ? "Alt+" : "") + std::string(key.pageCode));
    std::filesystem::remove_all(pictures_);
    std::filesystem::create_directories(pictures_);
    Window window;
    window.push(key.usage, true, key.withAlt);
    window.push(key.usage, true, key.withAlt, true);
    window.push(key.usage, false);
    if (key.action == HostAction::options) {
      // Open, the options take the keys: Right raises the volume they open on, Esc closes.
      window.tap(usageRight);
      window.tap(usageEscape);
    }
    window.deliver();
    EXPECT_TRUE(window.gameSaw.empty());
    const int presses = key.repeats ? 2 : 1;
    const auto shots = std::distance(std::filesystem::directory_iterator(pictures_), {});
    EXPECT_EQ(shots, key.action == HostAction::screenshot ? presses : 0) << "screenshots";
    if (key.action == HostAction::screenshot) continue;
    ASSERT_TRUE(window.kept) << "nothing kept";
    const host::Settings& kept = *window.kept;
    switch (key.action) {
      case HostAction::fullscreen:
        EXPECT_TRUE(window.keptChanged[static_cast<size_t>(host::Setting::fullscreen)]);
        EXPECT_EQ(kept.fullscreen, presses % 2 == 1);
        break;
      case HostAction::mute:
        EXPECT_TRUE(window.keptChanged[static_cast<size_t>(host::Setting::mute)]);
        EXPECT_FALSE(window.keptChanged[static_cast<size_t>(host::Setting::volume)])
            << "the volume the window was given is not the player's";
        EXPECT_EQ(kept.mute, presses % 2 == 0);
        break;
      case HostAction::volumeUp:
      case HostAction::volumeDown:
        EXPECT_FALSE(kept.mute) << "a change of volume lets the sound be heard";
        EXPECT_EQ(kept.volume,
                  startVolume + (key.action == HostAction::volumeUp ? 10 : -10) * presses)
            << "in steps of 10";
        break;
      case HostAction::options:
        EXPECT_GT(kept.volume, startVolume);
        break;
      case HostAction::screenshot:
        break;
    }
  }
}

// Every setting of the options' table, moved a step there, changes and is kept as they
// close, as in the page (tests/web/page_test.mjs holds the page to the same rows); the hall,
// an address given on the command line or in settings.ini, is shown there and no step
// changes it.
TEST_F(WindowHostKeys, EverySettingOfTheOptionsChangesAndIsKept) {
  constexpr uint8_t usageDown = 0x51, usageF10 = 0x43;
  const auto rows = host::optionRows();
  for (size_t row = 0; row < rows.size(); ++row) {
    const host::Setting setting = rows[row].setting;
    SCOPED_TRACE(std::string(host::settingName(setting)));
    Window window;
    host::Settings before;
    before.mute = true;
    before.volume = startVolume;
    window.tap(usageF10);
    for (size_t i = 0; i < row; ++i) window.tap(usageDown);
    window.tap(usageRight);
    window.tap(usageF10);
    window.deliver();
    EXPECT_TRUE(window.gameSaw.empty());
    if (setting == host::Setting::hall) {
      EXPECT_FALSE(window.kept && window.keptChanged[static_cast<size_t>(setting)]);
      continue;
    }
    ASSERT_TRUE(window.kept) << "nothing kept";
    EXPECT_TRUE(window.keptChanged[static_cast<size_t>(setting)]);
    host::SettingSet only;
    only.set(static_cast<size_t>(setting));
    EXPECT_NE(host::settingsText(*window.kept, only), host::settingsText(before, only));
  }
}

// Every other key reaches the game, its press and then its release, with Alt held or not:
// Enter among them, the host's only with Alt.
// Settings that cannot be kept (a full disk) are tried again at each change, the game going
// on, and the reason said once, not at every press.
TEST_F(WindowHostKeys, SettingsThatCannotBeKeptAreSaidOnce) {
  const auto keys = host::hostKeys();
  const auto louder = std::find_if(keys.begin(), keys.end(), [](const host::HostKey& key) {
    return key.action == HostAction::volumeUp && !key.withAlt;
  });
  ASSERT_NE(louder, keys.end());
  Window window;
  window.keepFailure = "cannot write settings.ini: No space left on device";
  std::ostringstream said;
  std::streambuf* const cerr = std::cerr.rdbuf(said.rdbuf());
  for (int i = 0; i < 3; ++i) {
    window.tap(louder->usage);
    window.deliver();
  }
  window.keepFailure.clear();
  window.tap(louder->usage);
  window.deliver();
  std::cerr.rdbuf(cerr);
  EXPECT_EQ(window.keepings, 4);
  const std::string text = said.str();
  EXPECT_NE(text.find("No space left"), std::string::npos) << text;
  EXPECT_EQ(text.find("No space left"), text.rfind("No space left")) << text;
  ASSERT_TRUE(window.kept);
  EXPECT_EQ(window.kept->volume, startVolume + 40) << "kept once it could be";
}

TEST_F(WindowHostKeys, EveryOtherKeyReachesTheGame) {
  Window window;
  std::vector<std::string> tapped;
  std::vector<std::pair<uint8_t, bool>> expected;
  for (const bool alt : {false, true}) {
    for (int u = 1; u < 256; ++u) {
      const auto usage = static_cast<uint8_t>(u);
      if (inHostTable(usage, alt)) continue;
      window.tap(usage, alt);
      char name[16];
      std::snprintf(name, sizeof name, "%susage 0x%02X", alt ? "Alt+" : "", u);
      tapped.emplace_back(name);
      expected.emplace_back(Window::scanCodeOf(usage), true);
      expected.emplace_back(Window::scanCodeOf(usage), false);
    }
  }
  window.deliver(expected.size());
  const auto& seen = window.gameSaw;
  const auto differ = std::mismatch(seen.begin(), seen.end(), expected.begin(), expected.end());
  if (differ.second != expected.end()) {
    ADD_FAILURE() << tapped[(differ.second - expected.begin()) / 2]
                  << " did not reach the game in its turn";
  }
  EXPECT_EQ(seen.size(), expected.size());
}

}  // namespace
