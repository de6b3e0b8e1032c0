// SPDX-License-Identifier: GPL-3.0-or-later
// The SHA-256 of a recording's bytes, which names it: a recording sent twice is taken once.
#pragma once

#include <string>
#include <string_view>

namespace hall {

// 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace hall
