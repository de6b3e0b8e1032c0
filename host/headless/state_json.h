// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state in a snapshot's JSON: a visitor that writes each visited value under its
// name, and a value with fields of its own (a visitFields member) as an object of them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "host/machine/cp437.h"

namespace host {

class JsonFields {
 public:
  explicit JsonFields(nlohmann::json& out) : out_(out) {}

  template <class T>
  void operator()(std::string_view name, const T& value) {
    if constexpr (requires { value.visitFields(*this); }) {
      nlohmann::json group = nlohmann::json::object();
      JsonFields groupFields(group);
      value.visitFields(groupFields);
      out_[std::string(name)] = std::move(group);
    } else {
      out_[std::string(name)] = jsonValue(value);
    }
  }

 private:
  // The game's strings are code page 437 (a name with an Ñ): JSON has them in UTF-8.
  static std::string utf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
      const auto code = static_cast<uint8_t>(c);
      if (code < 0x80) {
        out += c;
      } else {
        appendUtf8(out, cp437ToUnicode(code));
      }
    }
    return out;
  }
  template <class T>
  static nlohmann::json jsonValue(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return utf8(value);
    } else if constexpr (requires {
                           requires std::is_same_v<typename T::value_type, std::string>;
                         }) {
      nlohmann::json list = nlohmann::json::array();
      for (const std::string& s : value) list.push_back(utf8(s));
      return list;
    } else {
      return value;
    }
  }

  nlohmann::json& out_;
};

// Fills a snapshot's state with the program's variables (the game's, as the program entry
// wires them); the snapshot adds the display's own.
using StateFields = std::function<void(JsonFields&)>;

}  // namespace host
