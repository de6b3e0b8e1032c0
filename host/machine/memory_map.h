// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics bank's map: one 64 KB block that DEDO.BIN fills from the bottom, with the
// keyboard handler's area, the key-down table and the keyboard service's result bytes at
// the top; and the layout both data files share, and the frame buffer's interleaved rows.
// The game, the host and the tools that build the data files all read it from here.
#pragma once

#include <array>
#include <cstdint>

namespace host {

// DEDO.BIN: the scanline table, then the bitmaps, up to the handler's area.
inline constexpr uint16_t dedoOffset = 0x0000;
// teclaint.bin: the handler's 256 bytes (our handler reads them as its translation table).
inline constexpr uint16_t handlerOffset = 0xFE00;
inline constexpr uint32_t dedoCapacity = handlerOffset - dedoOffset;
// The key-down table: entry s is non-zero while the key with scan code s is held.
inline constexpr uint16_t keyDownTableOffset = 0xFF00;
inline constexpr uint32_t handlerCapacity = keyDownTableOffset - handlerOffset;
// The keyboard service's result bytes, in the top of the key-down table's page.
inline constexpr uint16_t keysDownCountOffset = 0xFFF8;
inline constexpr uint16_t savedVectorOffset = 0xFFF9;  // offset word, then segment word
inline constexpr uint16_t firstKeyDownOffset = 0xFFFE;
// The segment the bank is loaded at; the game's handler is entered at handlerOffset of it.
inline constexpr uint16_t bankSegment = 0x1000;

// Each data file starts with a 7-byte load header: the mark, then the segment, offset and
// length words (little-endian). The loader places the data where the caller says; only the
// length is read.
inline constexpr uint8_t loadFileMark = 0xFD;
inline constexpr int loadHeaderSize = 7;
inline constexpr int loadHeaderLengthAt = 5;

constexpr std::array<uint8_t, loadHeaderSize> loadHeader(uint16_t segment, uint16_t offset,
                                                         uint16_t length) {
  return {loadFileMark,
          static_cast<uint8_t>(segment),
          static_cast<uint8_t>(segment >> 8),
          static_cast<uint8_t>(offset),
          static_cast<uint8_t>(offset >> 8),
          static_cast<uint8_t>(length),
          static_cast<uint8_t>(length >> 8)};
}

// The graphics mode's frame buffer: 80 bytes a row, even rows in the first 8 KB and odd
// rows in the second.
inline constexpr uint32_t frameBufferBytesPerRow = 80;
inline constexpr uint32_t oddRowsOffset = 0x2000;
constexpr uint32_t frameBufferRowOffset(int row) {
  return static_cast<uint32_t>((row & 1) * oddRowsOffset + (row >> 1) * frameBufferBytesPerRow);
}

}  // namespace host
