// SPDX-License-Identifier: GPL-3.0-or-later
// How the picture is shown around the game's pixels: its enlargement and its look. Neither
// ever reaches the game's frame buffer, its snapshots or its recordings. Each choice is one
// row of its table: the name the settings, the command line and the page use, and the label
// the options show. A new scaling is a row here; a new look is a row here, its drawing's own
// file host/present/NAME_look.cpp (look_drawing.h) and its label's translation. The
// drawings are the presentation's, so that whatever keeps the settings knows the names alone.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

#include "host/machine/messages.h"

namespace host {

template <class Value>
struct Choice {
  std::string_view name;  // in the settings, on the command line, to the page
  const char* label;      // English, translated where the options show it
  Value value;
};

// sharp: whole factors with single blended rows and columns between (the default);
// exact: whole factors only, black borders; fill: stretched to the 4:3 rectangle.
enum class Scaling { Sharp, Exact, Fill };
inline constexpr auto scalings = std::to_array<Choice<Scaling>>({
    {"sharp", translatedWhereShown("sharp"), Scaling::Sharp},
    {"exact", translatedWhereShown("exact"), Scaling::Exact},
    {"fill", translatedWhereShown("fill"), Scaling::Fill},
});

// plain: the pixels as they are; crt: scanlines, a light aperture mask and a slight glow;
// crt-strong: the same as a television shows it, the lines dark and the mask deep.
enum class Look { Plain, Crt, CrtStrong };
inline constexpr auto looks = std::to_array<Choice<Look>>({
    {"plain", translatedWhereShown("plain"), Look::Plain},
    {"crt", translatedWhereShown("CRT"), Look::Crt},
    {"crt-strong", translatedWhereShown("TV"), Look::CrtStrong},
});

// What F12 saves: native, the game's own pixels (320x200, or 640x200 in the wide text
// mode); shown, the picture as the window shows it, 4:3, enlarged, with the look.
enum class ScreenshotSize { Native, Shown };
inline constexpr auto screenshotSizes = std::to_array<Choice<ScreenshotSize>>({
    {"native", translatedWhereShown("original"), ScreenshotSize::Native},
    {"shown", translatedWhereShown("as shown"), ScreenshotSize::Shown},
});

// The row of `value` in `table` (the first, should it have none).
template <class Table, class Value>
constexpr const auto& choiceOf(const Table& table, Value value) {
  for (const auto& row : table) {
    if (row.value == value) return row;
  }
  return table.front();
}
// The value of the row named `name` in `table`; none where no row is.
template <class Table>
constexpr std::optional<std::decay_t<decltype(Table{}.front().value)>> valueNamed(
    const Table& table, std::string_view name) {
  for (const auto& row : table) {
    if (row.name == name) return row.value;
  }
  return std::nullopt;
}
inline std::string_view nameOf(Scaling scaling) {
  return choiceOf(scalings, scaling).name;
}
inline std::string_view nameOf(Look look) {
  return choiceOf(looks, look).name;
}

}  // namespace host
