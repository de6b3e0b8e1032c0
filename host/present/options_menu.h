// SPDX-License-Identifier: GPL-3.0-or-later
// The options: a small menu over the picture (never in the game's frame buffer) where the
// player sets the window's settings while the game stands still, and reads the host's keys.
// It only chooses: the backend applies each change it reports, and keeps the settings when
// the menu closes.
#pragma once

#include <cstdint>
#include <optional>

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

 private:
  enum class Page : uint8_t { options, hostKeys };
  bool open_ = false;
  Page page_ = Page::options;
  int row_ = 0;
};

}  // namespace host
