// SPDX-License-Identifier: GPL-3.0-or-later
// The state hash that recordings check a replay against: 64-bit FNV-1a over every value
// of a field list, in the order the list visits them, each written in one defined byte
// order so that any build (or another backend) computes the same number.
//
// A visited value adds: its name's bytes and a 0 byte, then
//   a group (a value with a visitFields member): '{', its own fields, '}';
//   a bool, an integer or an enumeration: 8 bytes, little-endian, of the value widened to
//     64 bits (signed ones sign-extended);
//   a double: the 8 bytes of its IEEE-754 bits, little-endian;
//   a string, or a range of bytes (uint8_t): its length as 8 bytes little-endian, then the
//     bytes;
//   any other range: its length as 8 bytes little-endian, then each element as a value of
//     its own without a name (a group element adds '{', its fields, '}').
// hashMachine adds what the machine holds beyond the game's list; the whole hash is the
// game's list (frame/game_state.h), then "randomState", then hashMachine's values.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

namespace host {

class Machine;

class StateHash {
 public:
  static constexpr uint64_t offsetBasis = 0xcbf29ce484222325ull;
  static constexpr uint64_t prime = 0x100000001b3ull;

  template <class T>
  void operator()(std::string_view name, const T& value) {
    addBytes(name);
    addByte(0);
    addValue(value);
  }

  uint64_t value() const { return hash_; }

  void addByte(uint8_t b) {
    hash_ ^= b;
    hash_ *= prime;
  }
  void addBytes(std::string_view bytes) {
    for (char c : bytes) addByte(static_cast<uint8_t>(c));
  }
  void addWord(uint64_t w) {
    for (int i = 0; i < 8; ++i) addByte(static_cast<uint8_t>(w >> (8 * i)));
  }

 private:
  template <class T>
  void addValue(const T& value) {
    if constexpr (requires { value.visitFields(*this); }) {
      addByte('{');
      value.visitFields(*this);
      addByte('}');
    } else if constexpr (std::is_same_v<T, bool>) {
      addWord(value ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
      addValue(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::signed_integral<T>) {
      addWord(static_cast<uint64_t>(static_cast<int64_t>(value)));
    } else if constexpr (std::unsigned_integral<T>) {
      addWord(static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, double>) {
      // The double's IEEE-754 bits (std::bit_cast is missing from the browser's library).
      uint64_t bits = 0;
      static_assert(sizeof bits == sizeof value);
      std::memcpy(&bits, &value, sizeof bits);
      addWord(bits);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      const std::string_view s = value;
      addWord(s.size());
      addBytes(s);
    } else {
      static_assert(std::ranges::sized_range<const T>, "the state hash has no rule for this type");
      addWord(static_cast<uint64_t>(std::ranges::size(value)));
      for (const auto& element : value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(element)>, uint8_t>) {
          addByte(element);
        } else {
          addValue(element);
        }
      }
    }
  }

  uint64_t hash_ = offsetBasis;
};

// The machine's own state beyond what the game's list shows: the display (mode, cursor,
// colours, every text cell, the frame buffer), the tone queue (every waiting entry, the one
// sounding and its counts, the speaker), the timer event's hidden counts, and the keyboard
// (vector, the system's buffer, the key-down table).
void hashMachine(const Machine& machine, StateHash& hash);

// What a recording or a replay asks of the program: the whole state's hash and the name
// of the screen in progress. The program entry builds them where the game is visible.
struct StateProbe {
  std::function<uint64_t()> hash;
  std::function<std::string()> screen;
};

// A hash as the recordings write it: 16 lower-case hex digits.
std::string hashText(uint64_t hash);

}  // namespace host
