// SPDX-License-Identifier: GPL-3.0-or-later
// The options: a small menu over the picture (never in the game's frame buffer) where the
// player sets the window's settings while the game stands still, and reads the host's keys.
// It only chooses: the backend applies each change it reports, and keeps the settings when
// the menu closes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/machine/render.h"
#include "host/present/settings.h"

namespace host {

// What moves in the menu, from the keyboard or a pad.
enum class MenuInput : uint8_t { up, down, left, right, choose, back };

class OptionsMenu {
 public:
  struct Outcome {
    std::optional<Setting> changed;  // the setting just changed in the settings given
    bool closed = false;
  };

  bool isOpen() const { return open_; }
  void open();
  void close() { open_ = false; }
  // Moves, or changes `settings`.
  Outcome press(MenuInput input, Settings& settings);
  // The menu over `picture`, showing `settings`.
  void draw(Image& picture, const Settings& settings) const;

  // What the list of keys says besides the window's own: a replay's key while one plays
  // (then neither the game's keys nor the pad reach the game), else the game's six keys as
  // now chosen (scan codes: up, down, left, right, fire, pause), once the game has them.
  void showReplayKeys(bool replay) { replay_ = replay; }
  void showGameKeys(const std::array<uint8_t, 6>& keys) { gameKeys_ = keys; }
  // A setting the options do not show, as one that does nothing where they are drawn.
  void leaveOut(Setting setting);

 private:
  enum class Page : uint8_t { options, hostKeys };
  void drawKeys(Image& picture, int left, int width) const;
  bool open_ = false;
  Page page_ = Page::options;
  int row_ = 0;
  std::vector<OptionRow> rows_ = optionRows();
  bool replay_ = false;
  std::optional<std::array<uint8_t, 6>> gameKeys_;
};

}  // namespace host
