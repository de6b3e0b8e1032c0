// SPDX-License-Identifier: GPL-3.0-or-later
// The version of the game's rules that recordings are judged by: raised whenever the state
// that a recording's checks compare changes (what a key does, what a round counts, what the
// state hash takes in), so that a recording is never replayed by rules it was not played by.
// A recording that names none was played by rules 1.
#pragma once

namespace game {

inline constexpr int rulesVersion = 1;

}  // namespace game
