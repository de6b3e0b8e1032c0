// SPDX-License-Identifier: GPL-3.0-or-later
// A variable of the tests' own environment, set for as long as this lives and then put back
// as it was (SDL's dummy drivers, a folder of the user's).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class EnvironmentSetting {
 public:
  EnvironmentSetting(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* was = std::getenv(name_.c_str())) was_ = was;
    ::setenv(name_.c_str(), value.c_str(), 1);
  }
  ~EnvironmentSetting() {
    if (was_) {
      ::setenv(name_.c_str(), was_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  std::string name_;
  std::optional<std::string> was_;
};

}  // namespace testing_support
