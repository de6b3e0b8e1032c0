// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend: an SDL2 window that shows the machine's screen at 4:3, the real
// keyboard turned into key-down events, the speaker as real sound, and the pace of real
// time, sleeping while the game's virtual clock is ahead.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/machine/machine.h"
#include "host/machine/pad_keys.h"
#include "host/machine/render.h"
#include "host/present/settings.h"

namespace host {

// The player's settings (a mute from the start opens no sound device until the sound is
// switched on), and what the window is given besides.
struct SdlOptions : Settings {
  Image icon;  // the window's icon; black is see-through; empty for none
  // Keeps the settings when the options close, and as the media keys and F11 change them:
  // the settings then, and the ones the player changed since they were last kept. Throws
  // std::runtime_error with the reason when they cannot be kept.
  std::function<void(const Settings& now, const SettingSet& changed)> keepSettings;
  // A replay: the keyboard reaches the game no more (Esc ends the program, the window's own
  // keys still work), and the clock runs `speed` times faster than real time.
  bool replay = false;
  int speed = 1;
  // The drivers that show nothing (SDL_VIDEODRIVER=dummy, offscreen) are refused as no
  // display, so that a player never gets a window no one sees; tests of the backend's own
  // event handling open one on purpose.
  bool allowInvisibleDisplay = false;
};

// The user's data folder for this program (SDL_GetPrefPath), made if it is missing;
// nullopt if there is none.
std::optional<std::filesystem::path> sdlUserDataFolder();

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlOptions options);
  ~SdlBackend() override;

  // Opens the window and the sound device. Sound that cannot be had is not an error:
  // the game runs silently and says so once on standard error.
  bool open(Machine& machine, std::string& error);

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override;
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

  // The keys a pad's buttons press from now on.
  void setPadKeys(const PadKeys& keys);
  // The game's six keys as now chosen (scan codes), for the options' list of keys.
  void setGameKeys(const std::array<uint8_t, 6>& keys);
  // Opens the options, as F10 does: the game stands still under them until they close.
  void holdUnderOptions();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
