// SPDX-License-Identifier: GPL-3.0-or-later
// How the picture is shown around the game's pixels: its enlargement and its look. Neither
// ever reaches the game's frame buffer, its snapshots or its recordings.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace host {

// sharp: whole factors with single blended rows and columns between (the default);
// exact: whole factors only, black borders; fill: stretched to the 4:3 rectangle.
enum class Scaling { Sharp, Exact, Fill };
inline constexpr std::array<std::pair<std::string_view, Scaling>, 3> scalingNames{
    {{"sharp", Scaling::Sharp}, {"exact", Scaling::Exact}, {"fill", Scaling::Fill}}};

// plain: the pixels as they are; crt: scanlines, a light aperture mask and a slight glow.
enum class Look { Plain, Crt };
inline constexpr std::array<std::pair<std::string_view, Look>, 2> lookNames{
    {{"plain", Look::Plain}, {"crt", Look::Crt}}};

}  // namespace host
