// SPDX-License-Identifier: GPL-3.0-or-later
// What --save keeps between runs: the record table and the six control keys, as a short
// readable text. No files here: the window keeps the text in a file, a browser in its
// local storage; the program entry copies it to and from the game.
//
//   caza-save 1
//   record 1 2995 PEPE
//   ...                       six records, best first: position, score, name to the line's end
//   key up 16
//   ...                       six keys: up down left right fire pause, each a PC scan code
//
// Names are written in UTF-8; in the game they are code page 437. '#' starts a comment line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct SavedGame {
  static constexpr int positions = 6;
  static constexpr int controlKeys = 6;
  static constexpr size_t nameLength = 8;  // the record entry keeps eight characters

  std::array<std::string, positions> names;  // code page 437; empty until the table shows it
  std::array<int16_t, positions> scores{};
  std::array<uint8_t, controlKeys> keys{};  // scan codes: up, down, left, right, fire, pause

  bool operator==(const SavedGame&) const = default;
};

std::string toText(const SavedGame& saved);
// The saved game in `text`; nullopt if the text is damaged, with `error` saying where and
// what, the line quoted as it can be printed ("line 3 'record 3 x': ..."), or "empty".
std::optional<SavedGame> fromText(const std::string& text, std::string& error);

}  // namespace host
