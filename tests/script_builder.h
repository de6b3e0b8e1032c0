// SPDX-License-Identifier: GPL-3.0-or-later
// What the test scripts' builders share: the script's lines, written through calls named
// after its commands, and the unit of the virtual clock the next line falls at.
#pragma once

#include <sstream>
#include <string>

#include "host/machine/machine.h"

namespace testing_support {

template <class Self>
class ScriptBuilder {
 public:
  Self& wait(int ticks) {
    now_ += long{ticks} * host::unitsPerTick;
    return line("wait " + std::to_string(ticks));
  }
  Self& units(long count) {
    now_ += count;
    return line("units " + std::to_string(count));
  }
  Self& down(const std::string& key) { return line("down " + key); }
  Self& up(const std::string& key) { return line("up " + key); }
  // Down, a tick, up.
  Self& tap(const std::string& key) {
    now_ += host::unitsPerTick;
    return line("tap " + key);
  }
  Self& type(const std::string& text) { return line("type " + text); }
  Self& state(const std::string& name) { return line("state " + name); }
  Self& snap(const std::string& name) { return line("snap " + name); }
  Self& line(const std::string& text) {
    out_ << text << "\n";
    return static_cast<Self&>(*this);
  }

  std::string text() const { return out_.str(); }
  // The unit the next line falls at.
  long now() const { return now_; }

 protected:
  // Moves on to `unit`, if it lies ahead.
  Self& to(long unit) {
    if (unit > now_) units(unit - now_);
    return static_cast<Self&>(*this);
  }

 private:
  std::ostringstream out_;
  long now_ = 0;
};

}  // namespace testing_support
