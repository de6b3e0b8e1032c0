// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics bank: one 64 KB block addressed by 16-bit offsets; what lives where is in
// host/machine/memory_map.h. Every access wraps at 64 KB, as a 16-bit offset does, so no offset
// can reach outside it.
#pragma once

#include <array>
#include <cstdint>

namespace host {

class GraphicsBank {
 public:
  static constexpr uint32_t size = 0x10000;

  uint8_t byte(uint16_t offset) const { return bytes_[offset]; }
  void setByte(uint16_t offset, uint8_t value) { bytes_[offset] = value; }
  // Little-endian word; the high byte of a word at 0xFFFF comes from offset 0.
  uint16_t word(uint16_t offset) const {
    return static_cast<uint16_t>(bytes_[offset] | bytes_[static_cast<uint16_t>(offset + 1)] << 8);
  }
  void setWord(uint16_t offset, uint16_t value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[static_cast<uint16_t>(offset + 1)] = static_cast<uint8_t>(value >> 8);
  }
  void fill(uint16_t offset, uint32_t count, uint8_t value) {
    for (uint32_t i = 0; i < count; ++i) bytes_[static_cast<uint16_t>(offset + i)] = value;
  }

 private:
  std::array<uint8_t, size> bytes_{};
};

}  // namespace host
