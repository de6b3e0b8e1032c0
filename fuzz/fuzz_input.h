// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzzer's input read as a stream of 16-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fuzzing {

class InputNumbers {
 public:
  InputNumbers(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  std::optional<uint32_t> next() {
    if (at_ + 2 > size_) return std::nullopt;
    const uint32_t n = data_[at_] | data_[at_ + 1] << 8;
    at_ += 2;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzzing
