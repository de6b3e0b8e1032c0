// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace hall {

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The buffer fits the largest digest OpenSSL has; `length` comes back as 32 for SHA-256, and
  // only those bytes are written out.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3F becomes "3", then "f".
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace hall
