// SPDX-License-Identifier: GPL-3.0-or-later
// Short lines for the player, shown over the picture for two seconds: the volume, a
// screenshot's name, a save that failed. They go to standard error as well, where they always
// went; a player in full screen sees them here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/machine/machine.h"

namespace host {

// Two seconds of the virtual clock: while the game stands still, so does a notice.
inline constexpr uint64_t noticeUnits = 36 * unitsPerTick;

class Notices {
 public:
  // `text` is up from `unit` on, in place of the one before.
  void post(std::string text, uint64_t unit);
  // The line up at `unit`; empty for none.
  const std::string& at(uint64_t unit) const;

 private:
  std::string text_;
  uint64_t until_ = 0;
};

// The notice of a new volume: its level, or that the sound is muted.
std::string volumeNotice(bool mute, int volume);

// Any part of the program may tell the player a line; the backend showing the picture, when
// there is one, listens (only one at a time; nullptr: none).
void setNoticeListener(std::function<void(const std::string&)> listener);
void postNotice(const std::string& text);

}  // namespace host
