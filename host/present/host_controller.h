// SPDX-License-Identifier: GPL-3.0-or-later
// What the host does around the game, written once for the window and the page: the host's
// keys and what each does, the keys and the pad's buttons that move in the options, what a
// changed setting does, the notices over the picture, and what is kept in the settings and
// when (the options' changes as they close; full screen, the volume and the mute as they
// change). Each backend gives it its events and does what it asks through HostPlatform.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "host/machine/machine.h"
#include "host/present/host_keys.h"
#include "host/present/host_overlay.h"
#include "host/present/host_platform.h"
#include "host/present/pad_mapping.h"
#include "host/present/replay_pace.h"
#include "host/present/settings.h"

namespace host {

class HostController {
 public:
  // The settings the player changes (they outlive the controller), and the backend's
  // primitives. Neither is used before `start`.
  HostController(Settings& settings, HostPlatform& platform);
  ~HostController();
  HostController(const HostController&) = delete;
  HostController& operator=(const HostController&) = delete;

  // The settings applied as the backend opens (the sound level, the scaling and the look);
  // notices of any part of the program go over the picture from now on.
  void start();
  // The machine whose screen a screenshot takes and whose clock a notice follows.
  void watch(const Machine& machine) { machine_ = &machine; }
  // The pad whose Guide opens the options and whose buttons move in them.
  void steer(PadMapping& pad);

  // A key event by its USB usage (Alt held or not, an auto-repeat or not): whether it is the
  // host's, so that the game never sees it. A host key's press and release are; so is every
  // press while the options are open, and the release of each.
  bool key(uint8_t usage, bool pressed, bool repeat, bool altHeld);
  void act(HostAction action);
  // A replay runs, at `speed` to begin with: the replay's keys (replayKeys) are the host's
  // from now on, each press steering its pace, with a notice of the pace it leaves.
  void watchReplay(int speed);
  // What the viewer asked of the replay (a key, or the page's buttons).
  void controlReplay(ReplayControl control);
  // The replay's pace, null while none runs.
  ReplayPace* replayPace() { return replay_ ? &*replay_ : nullptr; }
  const ReplayPace* replayPace() const { return replay_ ? &*replay_ : nullptr; }
  bool replayPaused() const { return replay_ && replay_->paused(); }
  bool replayEndAsked() const { return replay_ && replay_->endAsked(); }
  // The options open, or close (and keep what changed in them).
  void toggleOptions();
  bool optionsOpen() const { return overlay_.menu.isOpen(); }
  // `text` over the picture for two seconds of the game's clock, and in the platform's log.
  void notice(const std::string& text);

  Overlay& overlay() { return overlay_; }
  // What the options' list of keys shows besides the window's (OptionsMenu says).
  void showReplayKeys(bool replay) { overlay_.menu.showReplayKeys(replay); }
  void showGameKeys(const std::array<uint8_t, 6>& keys) { overlay_.menu.showGameKeys(keys); }
  void leaveOutOfOptions(Setting setting) { overlay_.menu.leaveOut(setting); }

 private:
  void padPressed(PadButton button);
  void menuInput(MenuInput input);
  void changed(Setting setting);
  void changeVolume(int by);
  void screenshot();
  void keepChanges();
  uint64_t unit() const { return machine_ ? machine_->unit() : 0; }

  Settings& settings_;
  HostPlatform& platform_;
  const Machine* machine_ = nullptr;
  PadMapping* pad_ = nullptr;
  std::optional<ReplayPace> replay_;
  HostOverlay overlay_;
  SettingSet changed_;                 // changed by the player in this run, not yet kept
  std::string keepFailure_;            // why the settings could not be kept last, said once
  std::bitset<256> swallowedRelease_;  // keys whose release is the host's too
};

}  // namespace host
