// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen colours of the text modes, by their numbers on the colour adapter. A
// foreground of a colour plus `blinking` blinks. (In the graphics mode the numbers 0-3
// choose from the four-colour palette instead.)
#pragma once

namespace host::text {

enum Color : int {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  lightGray,
  darkGray,
  lightBlue,
  lightGreen,
  lightCyan,
  lightRed,
  lightMagenta,
  yellow,
  white,
};

inline constexpr int blinking = 16;

}  // namespace host::text
