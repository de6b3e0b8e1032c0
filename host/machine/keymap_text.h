// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard map as text (assets/keymap.txt): "usage scancode" pairs, one a line, a USB
// HID usage code 0-255 and the PC scan code set 1 make code 0-127 the game sees for that
// key; '#' starts a comment, numbers are decimal or 0x.. hex, keys not listed are ignored.
// make_teclaint (installed as caza-keymap) compiles it into teclaint.bin, and caza
// --keymap reads it in place of that file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine/graphics_bank.h"

namespace host {

struct KeymapError {
  int line = 0;  // from 1
  std::string message;
};

// The handler's translation table (handlerCapacity bytes: entry u is the scan code for
// usage u, 0 for none), or nothing and the first bad line in `error`.
std::optional<std::vector<uint8_t>> parseKeymap(std::string_view text, KeymapError& error);

// The most a keyboard map's file may hold: its 256 lines, each with a long comment.
inline constexpr size_t maxKeymapBytes = 64 * 1024;

// The text of the keyboard map `file`: only a regular file of at most maxKeymapBytes is
// read (a FIFO is refused, not waited on). A one-line message naming the file on failure.
std::optional<std::string> readKeymapFile(const std::filesystem::path& file, std::string& text);

// The bytes of teclaint.bin for a translation table: the load header, then the table.
std::vector<uint8_t> compiledKeymap(const std::vector<uint8_t>& table);

// Reads a keyboard map file into the bank's handler area, as teclaint.bin would be loaded;
// a one-line message naming the file (and the line) on failure. With `checksum`, the
// FNV-1a 64 of the teclaint.bin compiled from it goes there.
std::optional<std::string> loadKeymapFile(const std::filesystem::path& file, GraphicsBank& bank,
                                          uint64_t* checksum = nullptr);

}  // namespace host
