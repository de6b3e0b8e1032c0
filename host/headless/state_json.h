// The game's state in a snapshot's JSON: a visitor that writes each visited value under its
// name, and a value with fields of its own (a visitFields member) as an object of them.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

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
      out_[std::string(name)] = value;
    }
  }

 private:
  nlohmann::json& out_;
};

// Fills a snapshot's state with the program's variables (the game's, as the program entry
// wires them); the snapshot adds the display's own.
using StateFields = std::function<void(JsonFields&)>;

}  // namespace host
